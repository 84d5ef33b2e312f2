/*
 * Advances the train in fixed steps through waiting, departing, running and standing at the end,
 * with `travelled_` deciding when the run is over. The horn is driven by the same step, and its
 * loudness follows RailwayVolumeAt at the train's position.
 */
#include "game/gameplay/train.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/live_components.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"
#include "game/gameplay/crossing_bell.h"

DRIVETIME_REGISTER_COMPONENT(Train)

namespace {
// A horn carries far across open country.
constexpr float kHornRange = 500.0F;
}  // namespace

void Train::fields(engine::Fields& f) {
  f("speed", speed);
  f("acceleration", acceleration);
  f("startDelay", startDelay);
  f("distance", distance);
  f("hornClip", hornClip);
  f("hornVolume", hornVolume);
  f("hornReach", hornReach);
  f.state("travelled", travelled_);
  f.state("currentSpeed", current_);
  f.state("horns", horns_);
}

bool Train::crossingAhead() const {
  const glm::vec3 at = transform().position();
  const glm::vec3 forward = transform().forward();
  for (const CrossingBell* c : engine::LiveComponents::ofType<CrossingBell>()) {
    glm::vec3 d = c->transform().position() - at;
    d.y = 0.0F;
    // Only the sign of the dot product matters: positive means the crossing lies ahead, so one
    // already passed is ignored.
    if (glm::dot(d, forward) > 0.0F && glm::length(d) <= hornReach) return true;
  }
  return false;
}

void Train::soundHorn() {
  // Counted even when there is no clip or the horn is out of hearing.
  horns_ += 1;
  if (!hornClip) return;
  const float heard = RailwayVolumeAt(transform().position(), kHornRange);
  if (heard > 0.0F) engine::AudioSystem::instance().startOwned(*this, hornClip, hornVolume * heard, 1.0F, false);
}

void Train::fixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (waited_ < startDelay) {
    waited_ += dt;
    return;
  }
  if (!departed_) {
    departed_ = true;
    if (startDelay > 0.0F) soundHorn();
  }
  const float left = distance - travelled_;
  if (left <= 0.0F) {
    current_ = 0.0F;
    return;
  }
  const bool ahead = crossingAhead();
  // Sounds only on the change from no crossing ahead to one in reach, not in every step of the
  // approach.
  if (ahead && !hornedAhead_) soundHorn();
  hornedAhead_ = ahead;
  current_ = acceleration > 0.0F ? std::min(speed, current_ + acceleration * dt) : speed;
  // The last step is cut to what is left: at 20 m/s and dt = 0.02 a step is 0.4 m, but with 0.1 m
  // left it is 0.1.
  const float step = std::min(current_ * dt, left);
  travelled_ += step;
  transform().translate(transform().forward() * step);
}
