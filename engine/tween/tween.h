#pragma once
// Tweens animate a value of an image or a transform over time. They advance in frame step 7 (after
// the late update) by the frame's scaled time, or its unscaled time after setUpdate(true); a tween
// made during a frame first advances in that same frame's step. The start value is the target's
// value when the tween is made. The default ease is OutQuad (punches use Linear).
//
// Rules: a tween never keeps its target alive; the tweens of a destroyed object or component are
// dropped without completing. Several tweens may run on one target; Tween::kill(target) stops all of
// them. Engine::reset() drops every tween. A tween's onComplete may start new tweens; they first
// advance in the next frame.
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/tween/tween_handle.h"

namespace engine {

class Image;
class Transform;

class Tween {
 public:
  // The image's fill amount from its current value to `to`.
  static TweenHandle fillAmount(Image& image, float to, float duration);
  // The local scale from its current value to (to, to, to) or to `to`.
  static TweenHandle scale(Transform& transform, float to, float duration);
  static TweenHandle scale(Transform& transform, const glm::vec3& to, float duration);
  // Swings the local scale out by `punch` and back, `vibrato` times over `duration` with the swings
  // dying away, and ends exactly at the scale it started from. elasticity 0..1: how far each swing
  // back goes past the start (0 never shrinks below it, 1 as far as it grew).
  static TweenHandle punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0F);

  // Kills every tween of this target; returns how many. With complete = false the target keeps the
  // value it has now and no onComplete runs.
  static int kill(const Transform& transform, bool complete = false);
  static int kill(const Image& image, bool complete = false);
  [[nodiscard]] static bool isTweening(const Transform& transform);
  [[nodiscard]] static bool isTweening(const Image& image);
  [[nodiscard]] static std::size_t activeCount();
  // Drops every tween without completing any.
  static void reset();
};

}  // namespace engine
