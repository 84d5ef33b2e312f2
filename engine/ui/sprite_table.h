#pragma once
// The sprites the scenes may name, read from assets/ui/sprites.json on first use:
//   {"sprites": [{"name": "coin", "width": 48, "height": 48, "color": "#f5c542", "shape": "Circle",
//                 "glyph": "$"}, ...]}
// The table follows the assets folder: after Assets::setRoot it is read again from the new one.
// Code and tests may add entries; an added name replaces a loaded one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite_data.h"

namespace engine {

class SpriteTable {
 public:
  [[nodiscard]] static std::shared_ptr<const SpriteData> find(std::string_view name);
  static void add(SpriteData sprite);
  [[nodiscard]] static std::vector<std::string> names();
  // The reason the table file could not be read, or "" (shown in unknown-sprite errors).
  [[nodiscard]] static const std::string& loadError();
  // Reads the table again on next use, dropping added entries.
  static void reload();
};

}  // namespace engine
