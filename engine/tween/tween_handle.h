#pragma once
// The handle a tween is built with: setters return the handle, so a tween reads as one line,
//   Tween::scale(label.transform(), 1.2F, 0.25F).setLoops(10000, LoopType::Yoyo);
// A handle does not keep its tween alive: once the tween has finished or was killed, the setters do
// nothing and isActive() is false.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  TweenHandle& setEase(Ease ease);
  // `count` passes in all (1 = once); -1 loops until killed.
  TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
  // true: runs on unscaled time, so it goes on while the time scale is 0.
  TweenHandle& setUpdate(bool unscaledTime);
  // Seconds to wait (on the tween's clock) before the first pass.
  TweenHandle& setDelay(float seconds);
  // Runs once, after the last pass (or when killed with complete = true).
  TweenHandle& onComplete(std::function<void()> callback);

  // Stops the tween, leaving the target where it is, or (complete) at its end value.
  void kill(bool complete = false);
  [[nodiscard]] bool isActive() const;
  // Seconds run so far, delay excluded, over all passes.
  [[nodiscard]] float elapsed() const;

 private:
  std::weak_ptr<TweenState> state_;
};

}  // namespace engine
