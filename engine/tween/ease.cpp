/*
 * Shapes a tween's progress along the chosen curve, clamping it to 0..1 first so an overshoot
 * lands on an end value.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0F, 1.0F);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0F - (1.0F - t) * (1.0F - t);
    // The halves meet at t = 0.5, where both give 0.5 (2 * 0.25 and 1 - 2 * 0.25).
    case Ease::InOutQuad: return t < 0.5F ? 2.0F * t * t : 1.0F - 2.0F * (1.0F - t) * (1.0F - t);
    case Ease::InSine: return 1.0F - std::cos(t * pi * 0.5F);
    case Ease::OutSine: return std::sin(t * pi * 0.5F);
    case Ease::InOutSine: return 0.5F * (1.0F - std::cos(t * pi));
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0F - std::pow(1.0F - t, 3.0F);
    case Ease::InOutCubic: return t < 0.5F ? 4.0F * t * t * t : 1.0F - 4.0F * std::pow(1.0F - t, 3.0F);
  }
  // Reached only by a value outside the enumerators, which then acts as Linear.
  return t;
}

}  // namespace engine
