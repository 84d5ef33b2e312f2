#pragma once
// One running tween, owned by the tween module; handles refer to it weakly.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {

struct TweenState {
  // Where the tween writes: `target` identifies it for kill(); `alive` is the weak reference that
  // tells whether the owner still exists; `apply` writes a value for a progress 0..1 of one pass.
  const void* target = nullptr;
  std::function<bool()> alive;
  std::function<void(float eased)> apply;
  float duration = 0.0F;
  float delay = 0.0F;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onComplete;

  // Seconds run, delay excluded. Double, as the engine's clocks: a sum of float frame times drifts
  // enough to end a tween a frame late.
  double elapsed = 0.0;
  float delayLeft = 0.0F;
  bool delaySet = false;
  bool finished = false;

  // Writes the value for `elapsed`; returns true when the last pass is over.
  bool step(float dt);
  // Writes the value at the end of the last pass (the forward end for endless loops).
  void complete();
  [[nodiscard]] float passProgress(double time, bool& backwards) const;
};

}  // namespace engine
