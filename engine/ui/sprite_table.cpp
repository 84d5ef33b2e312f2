/*
 * Forwards the static sprite functions to one NamedTable shared by the whole program.
 */
#include "engine/ui/sprite_table.h"

#include "engine/serial/named_table.h"

namespace engine {
namespace {

NamedTable<SpriteData>& table() {
  // Built on the first call, so code that runs during static initialisation can use the table
  // whatever order the source files are initialised in.
  static NamedTable<SpriteData> t("ui/sprites.json", "sprites");
  return t;
}

}  // namespace

std::shared_ptr<const SpriteData> SpriteTable::find(std::string_view name) {
  return table().find(name);
}

void SpriteTable::add(SpriteData sprite) {
  table().add(std::move(sprite));
}

std::vector<std::string> SpriteTable::names() {
  std::vector<std::string> out;
  for (const auto& [name, data] : table().entries()) out.push_back(name);
  return out;
}

const std::string& SpriteTable::loadError() {
  return table().loadError();
}

void SpriteTable::reload() {
  table().reload();
}

}  // namespace engine
