#pragma once
// The fail volume: sits on a trigger collider over water, a cliff edge or a railway and loses the
// level, with its Reason, when the player's car enters it. With SinkSeconds above zero (deep
// water) the car is taken first: it slows, then sinks below the surface over that time, and only
// then is the level lost. A second entry after the level is lost only draws GameManager's
// repeated-failure warning.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/driving/driving_markers.h"
#include "game/gameplay/loss_reason.h"

namespace engine {
class Rigidbody;
}

class zelko_Fail : public engine::Component, public HazardVolume {
  DRIVETIME_COMPONENT_TYPE(zelko_Fail)
 public:
  // Every car carries this tag.
  static constexpr const char* kAcceptedTag = "Player";

  LossReason Reason = LossReason::OutOfBounds;
  float SinkSeconds = 0.0F;
  float SinkDepth = 2.5F;  // metres the car goes down while it sinks

  void fields(engine::Fields& f) override;
  void onTriggerEnter(engine::Collider& other) override;
  void fixedUpdate() override;

  [[nodiscard]] bool sinking() const { return static_cast<bool>(sinkingBody_); }

 private:
  [[nodiscard]] bool holds(const glm::vec3& point) const;

  engine::ComponentRef<engine::Rigidbody> sinkingBody_;
  float sunkFor_ = 0.0F;
  float dragBefore_ = 0.05F;
};
