#pragma once
// Moves its object straight along the world's forward axis (0, 0, 1) every frame, by a step that
// grows by `acceleration` per second of game time until it reaches 1. The step itself is per frame,
// not per second, and it is taken even while the game is paused.
#include "engine/core/component.h"

class Runner : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Runner)
 public:
  void fields(engine::Fields& f) override;
  void update() override;

  // Distance per frame.
  float speed = 0.01F;
  // Growth of `speed` per second while it is below 1.
  float acceleration = 1.0F;
};
