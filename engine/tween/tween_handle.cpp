/*
 * Edits or stops a running tween through a weak reference, locking it for each call and skipping
 * the change if the state is gone or finished.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween_module.h"
#include "engine/tween/tween_state.h"

namespace engine {

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto s = state_.lock(); s && !s->finished) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
  if (auto s = state_.lock(); s && !s->finished) {
    // Any negative count becomes -1 (endless) and 0 becomes 1, so a tween makes at least one pass.
    s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::setUpdate(bool unscaledTime) {
  if (auto s = state_.lock(); s && !s->finished) s->unscaled = unscaledTime;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  // Ignored once the first pass has begun; a call during the wait starts the wait again in full.
  if (auto s = state_.lock(); s && !s->finished && s->elapsed == 0.0) {
    s->delay = seconds;
    s->delayLeft = seconds;
  }
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto s = state_.lock(); s && !s->finished) s->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::kill(bool complete) {
  // The locked pointer keeps the state alive while the module removes it from its lists.
  if (auto s = state_.lock(); s && !s->finished) TweenModule::instance().kill(s, complete);
}

bool TweenHandle::isActive() const {
  auto s = state_.lock();
  return s && !s->finished;
}

float TweenHandle::elapsed() const {
  auto s = state_.lock();
  return s ? static_cast<float>(s->elapsed) : 0.0F;
}

}  // namespace engine
