#pragma once
// The light and air of one level (morning, noon, dusk, overcast), so the levels do not all look
// alike: on a level's root, it puts its preset into the scene's SceneLighting when the level starts
// (only the level being played starts, the others are destroyed first). An unknown preset is
// logged and leaves the scene's light as it is.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class SceneLighting;
}

class LevelAtmosphere : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(LevelAtmosphere)
 public:
  void fields(engine::Fields& f) override;
  void start() override;

  std::string preset = "noon";

  // Fills `lighting` with the named preset; false (and nothing changed) for an unknown name.
  static bool apply(std::string_view name, engine::SceneLighting& lighting);
  [[nodiscard]] static bool known(std::string_view name);
};
