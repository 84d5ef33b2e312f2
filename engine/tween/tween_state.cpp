#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times are floats; a pass that ends within this of a frame's end ends in that frame.
constexpr double kSlack = 1e-6;
}  // namespace

float TweenState::passProgress(double time, bool& backwards) const {
  backwards = false;
  if (duration <= 0.0F) return 1.0F;
  const double pass = std::floor((time + kSlack) / duration);
  const double within = std::max(0.0, time - pass * duration);
  backwards = loopType == LoopType::Yoyo && static_cast<long long>(pass) % 2 == 1;
  return static_cast<float>(within / duration);
}

bool TweenState::step(float dt) {
  if (finished) return true;
  if (delayLeft > 0.0F) {
    delayLeft -= dt;
    if (delayLeft > 0.0F) return false;
    dt = -delayLeft;  // what is left of this frame after the delay
    delayLeft = 0.0F;
  }
  elapsed += dt;
  if (loops >= 0 && elapsed + kSlack >= static_cast<double>(duration) * loops) {
    complete();
    return true;
  }
  bool backwards = false;
  const float t = passProgress(elapsed, backwards);
  apply(backwards ? applyEase(ease, 1.0F - t) : applyEase(ease, t));
  return false;
}

void TweenState::complete() {
  // A yoyo that ends after an even number of passes ends where it started.
  const bool atStart = loops > 0 && loopType == LoopType::Yoyo && loops % 2 == 0;
  apply(atStart ? applyEase(ease, 0.0F) : applyEase(ease, 1.0F));
  finished = true;
}

}  // namespace engine
