/*
 * Watches the Label on the same object each late update and turns growth of its number into queued
 * ticks. A changed text is compared with the last number seen, the gain sets how many ticks are
 * added, and the queue then plays at a limited rate, at most one tick a frame.
 */
#include "engine/ui/count_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(CountTicks)

namespace {

// The label's whole number, or false for a text that is none ("", "--").
bool parse(const std::string& text, std::int64_t& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  const auto r = std::from_chars(b, e, out);
  // Only the leading number has to parse: "12 pts" gives 12, while a value too large for 64 bits
  // gives false.
  return r.ec == std::errc{} && r.ptr != b;
}

}  // namespace

CountTicks::CountTicks() : tick(AudioClip::find("coin_tick")) {}

void CountTicks::fields(Fields& f) {
  f("tick", tick);
  f("volume", volume);
  f("fromZero", fromZero);
  f("maxTicks", maxTicks);
  f("ticksPerSecond", ticksPerSecond);
  f.state("ticks", ticks_);
}

void CountTicks::onEnable() {
  // The next text counts as first seen, so with fromZero a positive number ticks again after each
  // enable.
  seen_ = false;
  pending_ = 0;
}

void CountTicks::play() {
  ticks_ += 1;
  if (tick)
    AudioSystem::instance().startOwned(*this, tick, volume, 1.0F + 0.01F * static_cast<float>(ticks_ % 8), false);
}

void CountTicks::lateUpdate() {
  const auto* label = gameObject().getComponent<Label>();
  if (label == nullptr) return;
  if (!seen_ || label->text != lastText_) {
    std::int64_t now = 0;
    const bool number = parse(label->text, now);
    const std::int64_t before = seen_ ? value_ : (fromZero ? 0 : now);
    lastText_ = label->text;
    seen_ = true;
    if (number) {
      if (now > before) {
        // With maxTicks 14, a gain of 10 gives ceil(3.32 * 2) = 7 ticks, and a gain of 1000 gives
        // 20, cut to 14.
        const std::int64_t gain = now - before;
        // One step of a count-up is one tick; a jump is a run that grows with the gain.
        const auto run = gain == 1 ? 1
                                   : static_cast<int>(std::clamp<double>(
                                         std::ceil(std::log2(static_cast<double>(gain)) * 2.0), 2.0, maxTicks));
        // The cap covers the whole queue, so a label that grows every frame cannot build up a long
        // tail of ticks.
        pending_ = std::min(pending_ + run, std::max(maxTicks, 1));
      }
      // A drop is stored too, silently, so later growth is measured from the lower number.
      value_ = now;
    }
  }
  if (pending_ <= 0) return;
  untilNext_ -= Time::unscaledDeltaTime();
  if (untilNext_ > 0.0F) return;
  play();
  pending_ -= 1;
  // A rate of 0 or less leaves no wait, which means one tick a frame.
  untilNext_ = ticksPerSecond > 0.0F ? 1.0F / ticksPerSecond : 0.0F;
}

}  // namespace engine
