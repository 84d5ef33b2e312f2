#pragma once
// The fail volume: sits on a trigger collider over water, a cliff edge or a railway and loses the
// level when the player's car enters it. A second entry after the level is lost only draws
// GameManager's repeated-failure warning.
#include "engine/core/component.h"
#include "game/driving/driving_markers.h"

class zelko_Fail : public engine::Component, public HazardVolume {
  DRIVETIME_COMPONENT_TYPE(zelko_Fail)
 public:
  // Every car carries this tag.
  static constexpr const char* kAcceptedTag = "Player";

  void onTriggerEnter(engine::Collider& other) override;
};
