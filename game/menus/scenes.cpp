#include "game/menus/scenes.h"

std::string SceneName(Scenes scene) {
  for (const auto& [value, name] : engine::EnumNames<Scenes>::values) {
    if (value == scene) return std::string(name);
  }
  return {};
}
