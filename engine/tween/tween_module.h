#pragma once
// The engine module that owns and advances every tween (frame step 7).
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_state.h"

namespace engine {

class TweenModule final : public EngineModule {
 public:
  // The module, registered with the engine on first call.
  static TweenModule& instance();

  std::weak_ptr<TweenState> add(std::shared_ptr<TweenState> tween);
  // Kills every tween of a target; returns how many.
  int kill(const void* target, bool complete);
  void kill(const std::shared_ptr<TweenState>& tween, bool complete);
  [[nodiscard]] bool has(const void* target) const;
  [[nodiscard]] std::size_t count() const;

  void tweens() override;
  void reset() override;

 private:
  void finish(const std::shared_ptr<TweenState>& tween, bool complete);
  // Drops finished tweens (not while stepping: the step loop indexes the list).
  void prune();

  std::vector<std::shared_ptr<TweenState>> active_;
  // Made while the active list is being stepped; joined after the step.
  std::vector<std::shared_ptr<TweenState>> incoming_;
  bool stepping_ = false;
};

}  // namespace engine
