#pragma once
// The first level's short lesson: the label on this object tells how to drive with the controls in
// use (the keys on a desktop, the on-screen arrows or wheel on a phone) and goes away for good once
// the chosen car moves. Other levels never show it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class zelko_GameController;

class ControlsHint : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(ControlsHint)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void update() override;

  engine::ComponentRef<zelko_GameController> controller;
  int level = 1;
  float movingKmh = 3.0F;
  std::string keysText =
      "Drive with \u2191 \u2193 or W S, steer with \u2190 \u2192 or A D. Space brakes, Shift is nitro.";
  std::string arrowsText = "Hold GAS to drive, steer with \u25c0 \u25b6. BRAKE slows you down.";
  std::string wheelText = "Hold GAS to drive and turn the wheel to steer. BRAKE slows you down.";

  // The hint for this platform and control scheme.
  [[nodiscard]] std::string textFor(bool touch, bool steeringWheel) const;

 private:
  bool done_ = false;
};
