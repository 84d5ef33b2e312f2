/*
 * Connects a component to its object and to the shared Scheduler. Enabling goes through
 * detail::syncComponentState, while routines and repeated calls are handed to the Scheduler with
 * this component as their owner. Handlers are found by name in a table that fields() fills on
 * first use.
 */
#include "engine/core/component.h"

#include "engine/core/detail/object_tree.h"
#include "engine/core/detail/scheduler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
// The field visitor is the object model's reflection: a component's handlers are declared there.
#include "engine/serial/fields.h"

namespace engine {

void Component::fields(Fields& /*f*/) {}

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is stored before the sync, which works from it; with no owner yet, only the flag
  // changes.
  enabled_ = enabled;
  if (owner_ != nullptr) detail::syncComponentState(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !life_.destroyed && owner_ != nullptr && owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  // Only the object's active state counts here: a disabled component on an active object can still
  // start routines.
  if (owner_ == nullptr || !owner_->activeInHierarchy()) {
    log::error("Routine couldn't be started because the game object '{}' is inactive!",
               owner_ != nullptr ? owner_->name() : std::string("?"));
    return {};
  }
  return Scheduler::instance().start(std::move(routine), this);
}

void Component::stopRoutine(const RoutineHandle& handle) {
  if (!handle.empty()) Scheduler::instance().stop(handle.state());
}

void Component::stopAllRoutines() {
  Scheduler::instance().stopAllOf(this);
}

void Component::repeatCall(std::string_view method, float delay, float rate) {
  // Checked up front, so an unknown name is logged here and is not scheduled.
  if (!hasMethod(method)) {
    log::error("Trying to repeat {} on {}, which has no such method", method, typeName());
    return;
  }
  Scheduler::instance().repeat(this, std::string(method), delay, rate);
}

void Component::cancelRepeatCalls() {
  Scheduler::instance().cancelRepeats(this);
}

bool Component::isRepeating(std::string_view method) const {
  return Scheduler::instance().isRepeating(this, method);
}

const std::unordered_map<std::string, MethodFn>& Component::methods() {
  // Built once per component and then kept, so a handler that fields() declares only under a later
  // condition is not picked up.
  if (!methods_) {
    MethodCollector collector;
    fields(collector);
    methods_ = std::make_unique<std::unordered_map<std::string, MethodFn>>();
    for (auto& [name, fn] : collector.methods) methods_->emplace(name, std::move(fn));
  }
  return *methods_;
}

bool Component::invoke(std::string_view method, const MethodArg& arg) {
  const auto& table = methods();
  auto it = table.find(std::string(method));
  if (it == table.end()) return false;
  // Copy: the handler may destroy this component's method table's owner.
  MethodFn fn = it->second;
  fn(arg);
  return true;
}

bool Component::hasMethod(std::string_view method) {
  return methods().contains(std::string(method));
}

}  // namespace engine
