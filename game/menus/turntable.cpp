#include "game/menus/turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(Turntable)

void Turntable::fields(engine::Fields& f) {
  f("degreesPerSecond", degreesPerSecond);
}

void Turntable::update() {
  // Turned about the parent's up axis, composed as a quaternion so that no Euler round trip drifts.
  const float step = glm::radians(degreesPerSecond * engine::Time::deltaTime());
  transform().setLocalRotation(glm::angleAxis(step, glm::vec3(0.0F, 1.0F, 0.0F)) * transform().localRotation());
}
