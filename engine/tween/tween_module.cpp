/*
 * Owns the running tweens and advances them once per frame step. Callbacks may add or kill tweens
 * in the middle of a step, so new ones wait in a second list and killed ones are only marked
 * finished in the active list; both are settled when the step ends. Kills and queries look at both
 * lists.
 */
#include "engine/tween/tween_module.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

TweenModule& TweenModule::instance() {
  static const std::shared_ptr<TweenModule> module = [] {
    auto m = std::make_shared<TweenModule>();
    Engine::addModule(m);
    return m;
  }();
  return *module;
}

std::weak_ptr<TweenState> TweenModule::add(std::shared_ptr<TweenState> tween) {
  // Taken before the move below empties the pointer.
  std::weak_ptr<TweenState> handle = tween;
  (stepping_ ? incoming_ : active_).push_back(std::move(tween));
  return handle;
}

void TweenModule::finish(const std::shared_ptr<TweenState>& tween, bool complete) {
  if (tween->finished) return;
  if (complete && tween->alive && tween->alive()) {
    // complete() also sets finished, so an onComplete that kills this same tween again returns at
    // the guard above.
    tween->complete();
    if (tween->onComplete) tween->onComplete();
  }
  tween->finished = true;
}

void TweenModule::prune() {
  if (stepping_) return;
  std::erase_if(active_, [](const auto& t) { return t->finished; });
}

int TweenModule::kill(const void* target, bool complete) {
  // Collected first, because an onComplete run by finish() may add tweens and so reallocate the
  // list being walked.
  std::vector<std::shared_ptr<TweenState>> hit;
  for (auto* list : {&active_, &incoming_}) {
    for (const auto& t : *list) {
      if (!t->finished && t->target == target) hit.push_back(t);
    }
  }
  for (const auto& t : hit) finish(t, complete);
  // Safe to shrink even during a step, since the step loop indexes only active_.
  std::erase_if(incoming_, [](const auto& t) { return t->finished; });
  prune();
  return static_cast<int>(hit.size());
}

void TweenModule::kill(const std::shared_ptr<TweenState>& tween, bool complete) {
  finish(tween, complete);
  std::erase_if(incoming_, [](const auto& t) { return t->finished; });
  prune();
}

bool TweenModule::has(const void* target) const {
  for (const auto* list : {&active_, &incoming_}) {
    for (const auto& t : *list) {
      if (!t->finished && t->target == target && t->alive()) return true;
    }
  }
  return false;
}

std::size_t TweenModule::count() const {
  std::size_t n = 0;
  for (const auto* list : {&active_, &incoming_}) {
    n +=
        static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](const auto& t) { return !t->finished; }));
  }
  return n;
}

void TweenModule::tweens() {
  stepping_ = true;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Indexing, not iterators: an onComplete may kill other tweens (they are only marked finished).
  for (std::size_t i = 0; i < active_.size(); ++i) {
    // A copy, so the state outlives its own onComplete even if that callback resets the module and
    // clears the list.
    const std::shared_ptr<TweenState> t = active_[i];
    if (t->finished) continue;
    if (!t->alive()) {
      // Its object or component is gone: dropped, never completed.
      t->finished = true;
      continue;
    }
    if (t->step(t->unscaled ? unscaled : scaled) && t->onComplete) t->onComplete();
  }
  stepping_ = false;
  // Must follow the flag's reset, as prune() does nothing while stepping_ is true.
  prune();
  for (auto& t : incoming_) {
    if (!t->finished) active_.push_back(std::move(t));
  }
  incoming_.clear();
}

void TweenModule::reset() {
  active_.clear();
  incoming_.clear();
  stepping_ = false;
}

}  // namespace engine
