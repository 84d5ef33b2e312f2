#include "engine/render/scene_lighting.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(SceneLighting)

void SceneLighting::fields(Fields& f) {
  f("sunAngles", sunAngles);
  f("sunColor", sunColor);
  f("sunIntensity", sunIntensity);
  f("ambientColor", ambientColor);
  f("fogColor", fogColor);
  f("fogStart", fogStart);
  f("fogEnd", fogEnd);
  f("skyTopColor", skyTopColor);
  f("skyHorizonColor", skyHorizonColor);
}

glm::vec3 SceneLighting::towardsSun() const {
  return -glm::normalize(Transform::fromEuler(sunAngles) * glm::vec3(0.0F, 0.0F, 1.0F));
}

}  // namespace engine
