/*
 * Applies a small extra rotation to the object's local rotation each frame.
 */
#include "game/gameplay/prop_spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(PropSpinner)

void PropSpinner::fields(engine::Fields& f) {
  f("axis", axis);
  f("degreesPerSecond", degreesPerSecond);
}

void PropSpinner::update() {
  const float length = glm::length(axis);
  // A zero axis has no direction, and the division below would yield NaN.
  if (length <= 0.0F) return;
  const float angle = glm::radians(degreesPerSecond * engine::Time::deltaTime());
  // Multiplying on the right makes the axis the object's own; angleAxis needs it at unit length.
  transform().setLocalRotation(transform().localRotation() * glm::angleAxis(angle, axis / length));
}
