/*
 * Raises the per-frame step, then moves the object by it.
 */
#include "game/gameplay/runner.h"

#include <glm/glm.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

void Runner::fields(engine::Fields& f) {
  f("speed", speed);
  f("acceleration", acceleration);
}

void Runner::update() {
  // The limit is tested before adding, so the step can end slightly above 1.
  if (speed < 1.0F) speed += acceleration * engine::Time::deltaTime();
  transform().translate(glm::vec3(0.0F, 0.0F, 1.0F) * speed);
}

DRIVETIME_REGISTER_COMPONENT(Runner)
