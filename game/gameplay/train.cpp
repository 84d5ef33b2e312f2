#include "game/gameplay/train.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(Train)

void Train::fields(engine::Fields& f) {
  f("speed", speed);
  f("acceleration", acceleration);
  f("startDelay", startDelay);
  f("distance", distance);
  f.state("travelled", travelled_);
  f.state("currentSpeed", current_);
}

void Train::fixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (waited_ < startDelay) {
    waited_ += dt;
    return;
  }
  const float left = distance - travelled_;
  if (left <= 0.0F) {
    current_ = 0.0F;
    return;
  }
  current_ = acceleration > 0.0F ? std::min(speed, current_ + acceleration * dt) : speed;
  const float step = std::min(current_ * dt, left);
  travelled_ += step;
  transform().translate(transform().forward() * step);
}
