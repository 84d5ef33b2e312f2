/*
 * Derives both scene names and build order from the one enum name table.
 */
#include "game/menus/scenes.h"

std::string SceneName(Scenes scene) {
  for (const auto& [value, name] : engine::EnumNames<Scenes>::values) {
    if (value == scene) return std::string(name);
  }
  return {};
}

std::vector<std::string> SceneBuildList() {
  std::vector<std::string> list;
  for (const auto& [value, name] : engine::EnumNames<Scenes>::values) {
    // A scene's place in the list must equal its value, so a gap ends the run.
    if (static_cast<std::size_t>(value) != list.size()) break;
    list.emplace_back(name);
  }
  list.emplace_back("City");
  return list;
}
