#include "game/gameplay/zelko_fail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serial/fields.h"
#include "game/progress/game_manager.h"

namespace {
// The first part of the sinking the car only slows in the water, then it goes under.
constexpr float kSlowShare = 0.35F;
constexpr float kWaterDrag = 6.0F;
}  // namespace

void zelko_Fail::fields(engine::Fields& f) {
  f("Reason", Reason);
  f("SinkSeconds", SinkSeconds);
  f("SinkDepth", SinkDepth);
}

void zelko_Fail::onTriggerEnter(engine::Collider& other) {
  // A car's colliders may sit on child objects; the tag is the car's, on the body's object.
  engine::Rigidbody* body = other.attachedRigidbody();
  const bool tagged =
      other.gameObject().compareTag(kAcceptedTag) || (body != nullptr && body->gameObject().compareTag(kAcceptedTag));
  if (!tagged) return;
  if (SinkSeconds <= 0.0F || body == nullptr) {
    GameManager::Instance().GameLoose(static_cast<std::int32_t>(Reason));
    return;
  }
  if (sinking()) return;
  sinkingBody_ = body;
  sunkFor_ = 0.0F;
  dragBefore_ = body->drag();
  body->setDrag(kWaterDrag);
}

bool zelko_Fail::holds(const glm::vec3& point) const {
  // Over the water's box, seen from above: a car put back on the road is out of the water's hold.
  const auto* box = gameObject().getComponent<engine::BoxCollider>();
  if (box == nullptr) return true;
  const engine::Collider::Shape shape = box->shape();
  const glm::vec3 local = glm::vec3(transform().worldToLocalMatrix() * glm::vec4(point, 1.0F)) - shape.center;
  return std::abs(local.x) <= shape.halfExtents.x && std::abs(local.z) <= shape.halfExtents.z;
}

void zelko_Fail::fixedUpdate() {
  engine::Rigidbody* body = sinkingBody_.get();
  if (body == nullptr) return;
  if (!holds(body->gameObject().transform().position())) {
    // Taken out of the water (back on the road): it drives again.
    body->setKinematic(false);
    body->setDrag(dragBefore_);
    sinkingBody_ = engine::ComponentRef<engine::Rigidbody>{};
    return;
  }
  const float dt = engine::Time::fixedDeltaTime();
  sunkFor_ += dt;
  const float slowFor = SinkSeconds * kSlowShare;
  if (sunkFor_ > slowFor) {
    // Under the surface the water holds the car: it goes down, whatever is below the surface.
    if (!body->isKinematic()) {
      body->setVelocity({0.0F, 0.0F, 0.0F});
      body->setKinematic(true);
    }
    const float downPerSecond = SinkDepth / std::max(SinkSeconds - slowFor, 0.01F);
    engine::Transform& t = body->gameObject().transform();
    t.setPosition(t.position() - glm::vec3(0.0F, downPerSecond * dt, 0.0F));
  }
  if (sunkFor_ >= SinkSeconds) {
    sinkingBody_ = engine::ComponentRef<engine::Rigidbody>{};
    GameManager::Instance().GameLoose(static_cast<std::int32_t>(Reason));
  }
}

DRIVETIME_REGISTER_COMPONENT(zelko_Fail)
