#pragma once
// Water that splashes: beside a water volume's trigger, it bursts its particle emitter where a car
// (any body with a CarController) comes into the water. What the water then does to the car
// (sinking, the loss) is the fail volume's business, not this component's.
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class WaterSplash : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(WaterSplash)
 public:
  void fields(engine::Fields& f) override;
  void onTriggerEnter(engine::Collider& other) override;

  engine::ObjectRef splash;  // a ParticleSystem, moved to where the car comes in
  int count = 40;

  [[nodiscard]] int splashes() const { return splashes_; }

 private:
  int splashes_ = 0;
};
