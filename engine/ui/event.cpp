/*
 * Connects an event to the methods it calls, both bindings authored in data and listeners added by
 * code. Reading JSON checks the shape of each binding and defers the rest until its target id has
 * become an object; bind() then checks component and method and stores the binding. invoke() runs
 * the bindings first, then the listeners. Problems come back as text or go to the read context,
 * and a binding with a problem is not added.
 */
#include "engine/ui/event.h"

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// Handlers a binding may call on the object itself rather than on one of its components.
constexpr std::string_view kObjectTarget = "GameObject";
// invoke() calls setActive for any GameObject binding without reading the method name, because
// checkBinding() lets only this one through. Another handler needs a branch in both places.
constexpr std::string_view kSetActive = "SetActive";

}  // namespace

std::string Event::checkBinding(GameObject& target, std::string_view component, std::string_view method) {
  // Handled before the registry lookup, since this target is the object itself and not a component
  // on it.
  if (component == kObjectTarget) {
    if (method == kSetActive) return {};
    return "GameObject has no method \"" + std::string(method) + "\" (it offers SetActive)";
  }
  if (!ComponentRegistry::has(component)) return "unknown component type \"" + std::string(component) + "\"";
  Component* c = target.getComponentByName(component);
  if (c == nullptr) return "object \"" + target.name() + "\" has no " + std::string(component);
  if (!c->hasMethod(method)) {
    return std::string(component) + " on \"" + target.name() + "\" has no method \"" + std::string(method) + "\"";
  }
  return {};
}

std::string Event::bind(GameObject& target, std::string_view component, std::string_view method) {
  return bind(target, component, method, MethodArg{});
}

std::string Event::bind(GameObject& target, std::string_view component, std::string_view method, MethodArg arg) {
  // A refused binding leaves the event unchanged, and the reason is returned; an empty string
  // means success.
  std::string why = checkBinding(target, component, method);
  if (!why.empty()) return why;
  Binding b;
  b.target = ObjectRef(&target);
  b.component = std::string(component);
  b.method = std::string(method);
  // An argument holding monostate means that none was authored, so invoke() passes its own
  // argument instead.
  b.hasArg = !std::holds_alternative<std::monostate>(arg);
  b.arg = std::move(arg);
  // The component is looked up once here, so invoke() needs no search by name. An object binding
  // leaves this unset and goes through target.
  if (component != kObjectTarget) b.resolved.setBase(target.getComponentByName(component));
  bindings_.push_back(std::move(b));
  return {};
}

Event::ListenerId Event::addListener(std::function<void()> listener) {
  if (!listener) return 0;
  // The wrapper drops the argument, so one list serves both kinds of listener.
  return addListener(std::function<void(const MethodArg&)>([l = std::move(listener)](const MethodArg&) { l(); }));
}

Event::ListenerId Event::addListener(std::function<void(const MethodArg&)> listener) {
  // Empty functions are refused because invoke() calls its listeners without testing them.
  if (!listener) return 0;
  const ListenerId id = nextId_++;
  // Shared, so the snapshot in invoke() copies pointers and keeps a function alive even if it
  // removes itself while running.
  listeners_.push_back(Listener{id, std::make_shared<std::function<void(const MethodArg&)>>(std::move(listener))});
  return id;
}

bool Event::removeListener(ListenerId id) {
  return std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Event::removeAllListeners() {
  listeners_.clear();
}

void Event::invoke(const MethodArg& arg) {
  // Snapshots: a call may add or remove listeners, or destroy the object that owns this event.
  const std::vector<Binding> bindings = bindings_;
  // A listener removed during this call still runs in this round, and one added waits for the next
  // invoke().
  std::vector<std::shared_ptr<std::function<void(const MethodArg&)>>> calls;
  calls.reserve(listeners_.size());
  for (const Listener& l : listeners_) calls.push_back(l.call);

  for (const Binding& b : bindings) {
    // The authored argument wins over the caller's; the listeners below get the caller's.
    const MethodArg& a = b.hasArg ? b.arg : arg;
    if (b.component == kObjectTarget) {
      if (GameObject* o = b.target.get(); o != nullptr && !o->destroyed()) o->setActive(argBool(a));
      continue;
    }
    Component* c = b.resolved.getBase();
    // Checked for each binding just before its call, since an earlier one may have destroyed this
    // component.
    if (c != nullptr && !c->lifecycle().destroyed) c->invoke(b.method, a);
  }
  for (const auto& call : calls) (*call)(arg);
}

void FieldCodec<Event>::read(const Json& j, Event& v, ReadContext& ctx, const std::string& path) {
  // Cleared first, so reading replaces earlier bindings instead of adding to them, and null means
  // none.
  v.clearBindings();
  if (j.is_null()) return;
  if (!j.is_array()) {
    expectError(ctx, path, "an array of bindings", j);
    return;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    const Json& b = j[i];
    if (!b.is_object()) {
      expectError(ctx, at, "a binding {\"target\", \"component\", \"method\", \"arg\"}", b);
      continue;
    }
    // Checks go on after a failure, so one pass reports every problem found in this binding, and
    // the other entries are still read.
    bool ok = true;
    for (auto it = b.begin(); it != b.end(); ++it) {
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
        ctx.error(at + "." + it.key(), "unknown field \"" + it.key() + "\"");
        ok = false;
      }
    }
    for (const char* key : {"component", "method"}) {
      if (!b.contains(key) || !b[key].is_string() || b[key].get<std::string>().empty()) {
        ctx.error(at + "." + key, b.contains(key) ? "expected a non-empty string" : "missing");
        ok = false;
      }
    }
    std::string id;
    if (!b.contains("target")) {
      ctx.error(at + ".target", "missing");
      ok = false;
    } else if (!readRefId(b["target"], ctx, at + ".target", id)) {
      if (b["target"].is_null()) ctx.error(at + ".target", "a binding needs a target");
      ok = false;
    }
    MethodArg arg;
    if (b.contains("arg")) {
      // The argument's reader reports through ctx alone, so a grown error count is how a failure
      // shows here.
      const std::size_t before = ctx.errors().size();
      FieldCodec<MethodArg>::read(b["arg"], arg, ctx, at + ".arg");
      ok = ok && ctx.errors().size() == before;
    }
    if (!ok) continue;
    // The callback holds v by reference, so the Event must stay at the same address until it has
    // run. It returns bind()'s message, empty on success.
    ctx.deferRef(id, at,
                 [&v, component = b["component"].get<std::string>(), method = b["method"].get<std::string>(),
                  arg = std::move(arg)](GameObject& o) { return v.bind(o, component, method, arg); });
  }
}

Json FieldCodec<Event>::write(const Event& v) {
  Json a = Json::array();
  for (const Event::Binding& b : v.bindings()) {
    Json o = Json::object();
    o["target"] = writeRef(b.target.get());
    o["component"] = b.component;
    o["method"] = b.method;
    // Written only when authored, so a binding that passes on the caller's argument does not gain
    // a fixed one.
    if (b.hasArg) o["arg"] = FieldCodec<MethodArg>::write(b.arg);
    a.push_back(std::move(o));
  }
  return a;
}

}  // namespace engine
