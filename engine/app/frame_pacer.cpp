#include "engine/app/frame_pacer.h"

namespace engine {

double FramePacer::presented(double now) {
  presentedAt_ = now;
  if (period_ <= 0.0 || !started_) return now;
  const double next = slot_ + period_;
  // Late, or too nearly due to sleep for: go now, and the grid follows this frame. A display
  // whose swap waits for its refresh lands here every frame, so the pacer adds nothing to it.
  if (next - now < kMinWait) {
    slot_ = now;
    return now;
  }
  slot_ = next;
  return next;
}

FrameTiming FramePacer::begins(double now) {
  if (!started_) {
    started_ = true;
    began_ = now;
    presentedAt_ = now;
    slot_ = now;
    return {};
  }
  FrameTiming t;
  t.interval = now - began_;
  t.busy = presentedAt_ > began_ ? presentedAt_ - began_ : 0.0;
  if (t.busy > t.interval) t.busy = t.interval;
  // A wake-up that overshot its slot by more than a frame starts the grid again from here;
  // smaller overshoots are taken back from the next wait, so the rate stays at one per period.
  if (period_ > 0.0 && now - slot_ > period_) slot_ = now;
  began_ = now;
  return t;
}

}  // namespace engine
