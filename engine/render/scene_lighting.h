#pragma once
// The light and air of a scene: one sun, an ambient term, distance fog and the sky's gradient.
// A scene holds at most one (the first found is used); without one the defaults below apply, a
// clear midday.
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class SceneLighting : public Component {
  DRIVETIME_COMPONENT_TYPE(SceneLighting)

 public:
  // Euler degrees of the direction the sunlight travels (as a transform's rotation would turn +Z).
  glm::vec3 sunAngles{50.0F, 30.0F, 0.0F};
  Color sunColor{1.0F, 0.96F, 0.88F, 1.0F};
  float sunIntensity = 1.0F;
  Color ambientColor{0.42F, 0.46F, 0.55F, 1.0F};
  Color fogColor{0.72F, 0.82F, 0.92F, 1.0F};
  float fogStart = 60.0F;  // metres from the camera where fog begins
  float fogEnd = 420.0F;   // metres where it is complete
  Color skyTopColor{0.26F, 0.50F, 0.86F, 1.0F};
  Color skyHorizonColor{0.74F, 0.85F, 0.95F, 1.0F};

  void fields(Fields& f) override;

  // Unit vector towards the sun, in world space.
  [[nodiscard]] glm::vec3 towardsSun() const;
};

}  // namespace engine
