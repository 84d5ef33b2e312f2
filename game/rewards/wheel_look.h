#pragma once
// The reward wheel's feel: the pointer flicks back each time a peg on the rim passes it and springs
// back (WheelTicks plays the click); while a claim runs (the delay, the spin and its
// settle) the spin button and the ready label are greyed, so the player sees the press was taken.
// Looks only: the claim itself stays the TimedReward's.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class TimedReward;
namespace engine {
class Image;
class Label;
}  // namespace engine

class WheelLook : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(WheelLook)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void update() override;

  engine::ObjectRef wheel;
  engine::ObjectRef pointer;
  int pegs = 8;
  float kickDegrees = 30.0F;
  float returnDegreesPerSecond = 240.0F;
  engine::ComponentRef<TimedReward> claim;
  engine::ComponentRef<engine::Image> spinButtonImage;
  engine::ComponentRef<engine::Label> spinButtonLabel;
  engine::ComponentRef<engine::Label> readyLabel;
  engine::Color greyTint{0.45F, 0.47F, 0.5F, 1.0F};
  engine::Color greyText{0.72F, 0.74F, 0.78F, 1.0F};

  [[nodiscard]] int ticks() const { return ticks_; }
  [[nodiscard]] bool greyed() const { return greyed_; }

 private:
  [[nodiscard]] float wheelAngle() const;
  float lastAngle_ = 0.0F;
  float deflection_ = 0.0F;
  int ticks_ = 0;
  bool greyed_ = false;
  engine::Color buttonColor_ = engine::Color::white();
  engine::Color labelColor_ = engine::Color::white();
  engine::Color readyColor_ = engine::Color::white();
};
