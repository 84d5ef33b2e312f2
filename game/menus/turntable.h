#pragma once
// Turns its object about its parent's vertical axis at a steady rate: the menus' display cars
// stand on it. Game time, so it rests while the game is paused.
#include "engine/core/component.h"

class Turntable : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Turntable)

 public:
  void fields(engine::Fields& f) override;
  void update() override;

  float degreesPerSecond = 20.0F;
};
