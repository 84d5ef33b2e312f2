#pragma once
// The finish volume: sits on a trigger collider of a finish point and completes the current
// objective when the player's car drives into it. It talks to the level only through GameManager,
// and because the level controller hides a finish point once its objective is done, a volume on
// that point reacts to nothing more.
#include "engine/core/component.h"
#include "game/driving/driving_markers.h"

class zelko_Finish : public engine::Component, public FinishVolume {
  DRIVETIME_COMPONENT_TYPE(zelko_Finish)
 public:
  // Every car carries this tag.
  static constexpr const char* kAcceptedTag = "Player";

  void onTriggerEnter(engine::Collider& other) override;
};
