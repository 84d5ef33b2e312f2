/*
 * Runs coroutines on the main loop and calls component methods by name at intervals. An awaiter
 * stores what its routine waits for in the promise; step() later tests it with due() and resumes
 * the routine once it holds. A RoutineState owns the coroutine frame and is shared by the
 * scheduler, handles and waiting parents. Stopping or cancelling only sets a flag, and step()
 * erases flagged entries after each loop, so the loops can go by index while they run code that
 * stops or adds others.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/detail/scheduler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Rethrows only to learn the type. Returning normally takes the coroutine to its final suspend, so
// resume() marks it done and a waiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error("A routine stopped on an exception: {}", e.what());
  } catch (...) {
    log::error("A routine stopped on an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

// Frees only a routine that was not started: start() releases the handle to a RoutineState, which
// then owns the frame.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Awaiter::await_suspend(Handle parent) {
  started = Scheduler::instance().startChild(std::move(child), parent.promise().self);
  if (!started || started->done) return false;  // finished in its first step: go on at once
  // The child stands after its parent in the scheduler's list, so when a pass of step() ends the
  // child, the parent goes on in the next pass.
  parent.promise().wait = detail::WaitRoutine{started};
  return true;
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

bool RoutineHandle::running() const {
  return state_ && !state_->done;
}

void RoutineHandle::stop() {
  if (state_) Scheduler::instance().stop(state_);
}

bool RoutineHandle::Awaiter::await_ready() const {
  return !s || s->done;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = detail::WaitScaledUntil{Time::time() + static_cast<double>(seconds)};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = detail::WaitRealUntil{Time::unscaledTime() + static_cast<double>(seconds)};
}

Scheduler& Scheduler::instance() {
  static Scheduler s;
  return s;
}

RoutineHandle Scheduler::start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.release();
  s->handle.promise().self = s.get();
  if (owner != nullptr) {
    s->owner = owner->weak_from_this();
    s->hasOwner = true;
  }
  // Listed before the first step, so that stopAllOf() called from within that step finds it.
  routines_.push_back(s);
  resume(s);
  return RoutineHandle(s);
}

std::shared_ptr<RoutineState> Scheduler::startChild(Routine routine, RoutineState* parent) {
  Component* owner = nullptr;
  if (parent != nullptr && parent->hasOwner) owner = parent->owner.lock().get();
  // Without this, the child of a parent whose component is gone would start with no owner, and no
  // owner could stop it. Null lets the parent's await return at once.
  if (parent != nullptr && parent->hasOwner && owner == nullptr) return nullptr;
  return start(std::move(routine), owner).state();
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || !s->handle) return;
  // The state's destructor destroys the frame, so a reference is held until the step returns.
  auto keep = s;
  s->suspendedFrame = Time::frameCount();
  s->handle.resume();
  if (s->handle.done()) s->done = true;
}

void Scheduler::stop(const std::shared_ptr<RoutineState>& s) {
  // The frame is freed later, never while it may be running.
  if (s) s->done = true;
}

void Scheduler::stopAllOf(const Component* owner) {
  for (const auto& s : routines_) {
    if (s->hasOwner && !s->done) {
      auto o = s->owner.lock();
      // Routines whose owner has already gone are stopped along with the given owner's.
      if (!o || o.get() == owner) s->done = true;
    }
  }
}

bool Scheduler::due(const RoutineState& s) {
  const auto& wait = s.handle.promise().wait;
  return std::visit(
      [&s](const auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, detail::WaitNextFrame>) {
          // A routine resumed in frame 10 that awaits NextFrame is due from frame 11.
          return Time::frameCount() > s.suspendedFrame;
        } else if constexpr (std::is_same_v<W, detail::WaitScaledUntil>) {
          return Time::time() >= w.time;
        } else if constexpr (std::is_same_v<W, detail::WaitRealUntil>) {
          return Time::unscaledTime() >= w.time;
        } else if constexpr (std::is_same_v<W, detail::WaitPredicate>) {
          return !w.done || w.done();
        } else {
          return !w.routine || w.routine->done;
        }
      },
      wait);
}

void Scheduler::repeat(Component* owner, std::string method, float delay, float rate) {
  // The raw pointer serves as a key to compare with; the call itself goes through the weak
  // reference.
  repeats_.push_back(
      Repeat{owner->weak_from_this(), owner, std::move(method), Time::time() + static_cast<double>(delay), rate});
}

void Scheduler::cancelRepeats(const Component* owner) {
  for (auto& r : repeats_) {
    if (r.key == owner) r.cancelled = true;
  }
}

bool Scheduler::isRepeating(const Component* owner, std::string_view method) const {
  return std::any_of(repeats_.begin(), repeats_.end(),
                     [&](const Repeat& r) { return !r.cancelled && r.key == owner && r.method == method; });
}

void Scheduler::step() {
  // Routines started during this pass have had their first step; they wait for the next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    // A copy, since the resumed code may start routines and make the vector reallocate.
    auto s = routines_[i];
    if (s->done) continue;
    if (s->hasOwner) {
      auto owner = s->owner.lock();
      // Something else may still hold a destroyed component, so an unexpired weak pointer is not
      // enough.
      if (!owner || owner->lifecycle().destroyed) {
        s->done = true;
        continue;
      }
    }
    if (due(*s)) resume(s);
  }
  // This frees the frame unless a handle or a waiting parent still shares the state.
  std::erase_if(routines_, [](const auto& s) { return s->done; });

  const std::size_t repeatCount = repeats_.size();
  for (std::size_t i = 0; i < repeatCount && i < repeats_.size(); ++i) {
    if (repeats_[i].cancelled) continue;
    auto owner = repeats_[i].owner.lock();
    if (!owner || owner->lifecycle().destroyed) {
      repeats_[i].cancelled = true;
      continue;
    }
    if (Time::time() + 1e-9 < repeats_[i].due) continue;
    const std::string method = repeats_[i].method;
    if (repeats_[i].rate > 0.0F) {
      // Counts on from the planned time, not from now, so late frames cause no drift. With due 1.0
      // and rate 0.5, a call made at 1.7 sets due to 1.5, so the next pass calls again: one call
      // per pass until it has caught up.
      repeats_[i].due += static_cast<double>(repeats_[i].rate);
    } else {
      // A rate of zero or less means a single call, and isRepeating() is already false for it
      // while the method runs.
      repeats_[i].cancelled = true;
    }
    if (!owner->invoke(method)) {
      log::error("Trying to call {} on {}, which has no such method", method, owner->typeName());
      repeats_[i].cancelled = true;
    }
  }
  std::erase_if(repeats_, [](const Repeat& r) { return r.cancelled; });
}

void Scheduler::clear() {
  // Handles can outlive the list, so the flag is set first to make them read as not running.
  for (auto& s : routines_) s->done = true;
  routines_.clear();
  repeats_.clear();
}

}  // namespace engine
