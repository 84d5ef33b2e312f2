#pragma once
// Ticks for a number that counts up: on an object with a Label that shows a whole number (coins),
// a short tick each time the number grows, as a player expects of a coin counter. When the number
// jumps at once (a total written in one go), a quick run of ticks plays instead, more for a bigger
// gain, so a count-up animation and a plain write sound alike. The label's text is never touched.
// Ticks run on real time: the results panel counts while the game stands still.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class CountTicks : public Component {
  DRIVETIME_COMPONENT_TYPE(CountTicks)

 public:
  CountTicks();

  AudioClip tick;
  float volume = 0.7F;
  // A label that first shows its number counts as having grown from zero.
  bool fromZero = true;
  // The longest run of ticks for one jump, and the ticks a second in a run.
  int maxTicks = 14;
  float ticksPerSecond = 22.0F;

  void fields(Fields& f) override;
  void onEnable() override;
  void lateUpdate() override;

  [[nodiscard]] int ticks() const { return ticks_; }

 private:
  void play();

  bool seen_ = false;
  std::string lastText_;
  std::int64_t value_ = 0;
  int pending_ = 0;
  float untilNext_ = 0.0F;
  int ticks_ = 0;
};

}  // namespace engine
