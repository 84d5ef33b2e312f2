#include "game/driving/crash_response.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_sound.h"

DRIVETIME_REGISTER_COMPONENT(CrashResponse)

void CrashResponse::fields(engine::Fields& f) {
  f("threshold", threshold);
  f("keepAlong", keepAlong);
  f("sparks", sparks);
  f("sparkCount", sparkCount);
  f.state("crashes", crashes_);
}

void CrashResponse::onEnable() {
  known_ = false;
}

void CrashResponse::fixedUpdate() {
  auto* rb = gameObject().getComponent<engine::Rigidbody>();
  if (rb == nullptr || rb->isKinematic()) return;
  const glm::vec3 v = rb->velocity();
  const glm::vec3 flatNow{v.x, 0.0F, v.z};
  const glm::vec3 before = last_;
  // A car put somewhere by code (spawn, revive, back on the road) did not crash there.
  const bool known = known_ && rb->teleportCount() == teleports_;
  teleports_ = rb->teleportCount();
  last_ = flatNow;
  known_ = true;
  if (!known) return;
  const glm::vec3 change = flatNow - before;
  const float impact = glm::length(change);
  if (impact < threshold) return;

  // The hit pushed the car along `away`: what still moves that way is the rebound.
  const glm::vec3 away = change / impact;
  const glm::vec3 kept = (flatNow - away * glm::dot(flatNow, away)) * std::clamp(keepAlong, 0.0F, 1.0F);
  rb->setVelocity({kept.x, v.y, kept.z});
  last_ = kept;
  ++crashes_;
  lastImpact_ = impact;

  if (auto* sound = gameObject().getComponent<engine::CarSound>()) sound->playCrash(impact);
  if (sparks) {
    if (auto* p = sparks->getComponent<engine::ParticleSystem>()) p->emit(sparkCount);
  }
}
