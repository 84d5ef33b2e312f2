#pragma once
// The reward wheel's ticks: a short click each time a peg passes the pointer, so a spin sounds
// like a wheel of fortune slowing down (the ticks come fast, then further and further apart). The
// pegs sit evenly round the wheel; the component only listens to the wheel's turn about its
// forward axis and never moves it.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class WheelTicks : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(WheelTicks)
 public:
  WheelTicks();

  engine::ObjectRef wheel;
  int pegs = 8;
  engine::AudioClip tick;
  float volume = 0.8F;

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void update() override;

  [[nodiscard]] int ticks() const { return ticks_; }

 private:
  bool haveAngle_ = false;
  float lastAngle_ = 0.0F;
  double turned_ = 0.0;  // degrees since enabled, unwrapped
  long long peg_ = 0;
  int ticks_ = 0;
};
