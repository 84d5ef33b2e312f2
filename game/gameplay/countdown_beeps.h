#pragma once
// The countdown's beeps, on the countdown object beside its sound player: one beep as each of the
// last ten seconds of a timed level begins, and two a second, higher, through the last three, so
// a player hears the time running out without looking at the timer. It follows the level
// controller's time left and the game's clock, so the beeps stop with a paused game and with the
// countdown object.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

class CountdownBeeps : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CountdownBeeps)
 public:
  CountdownBeeps();

  engine::AudioClip beep;
  engine::AudioClip finalBeep;
  int fromSeconds = 10;
  int fastFromSeconds = 3;

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void update() override;

  [[nodiscard]] int beeps() const { return beeps_; }

 private:
  void sound(bool last);

  float lastTime_ = -1.0F;
  float sinceTick_ = 0.0F;
  bool halfDone_ = true;
  int beeps_ = 0;
};
