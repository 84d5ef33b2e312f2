#pragma once
// Easing curves: each maps a tween's progress 0..1 to the share of the change applied, with
// ease(0) = 0 and ease(1) = 1.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, InCubic, OutCubic, InOutCubic };

[[nodiscard]] float applyEase(Ease ease, float t);

}  // namespace engine
