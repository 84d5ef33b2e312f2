#include "game/driving/crash_response.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_sound.h"

DRIVETIME_REGISTER_COMPONENT(CrashResponse)

glm::vec3 CrashResponse::hitPoint(const glm::vec3& away) const {
  const engine::Transform& t = transform();
  glm::vec3 centre{0.0F};
  glm::vec3 half{0.5F};
  if (const auto* box = gameObject().getComponent<engine::BoxCollider>()) {
    centre = box->center;
    half = box->size * 0.5F;
  }
  // Towards the obstacle, in the car's own axes. Along an axis the direction barely points, the
  // point stays mid-face: a head-on hit sparks at the middle of the nose, a glancing one at the
  // corner that struck, a side swipe at the middle of that side.
  const glm::vec3 towards = glm::inverse(t.rotation()) * -away;
  auto across = [](float d) { return std::clamp(d / 0.35F, -1.0F, 1.0F); };
  const glm::vec3 local{centre.x + half.x * across(towards.x), centre.y, centre.z + half.z * across(towards.z)};
  return t.transformPoint(local);
}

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
    if (auto* p = sparks->getComponent<engine::ParticleSystem>()) {
      // The sparks fly back off the obstacle from where the car struck it.
      sparks->transform().setPosition(hitPoint(away));
      sparks->transform().setRotation(glm::angleAxis(std::atan2(away.x, away.z), glm::vec3(0.0F, 1.0F, 0.0F)));
      p->emit(sparkCount);
    }
  }
}
