#pragma once
// An Event is a list of calls made when something happens (a button is clicked, a slider moves).
// It holds two kinds of calls, kept apart:
//   - authored bindings, filled by the scene file and part of the scene:
//       [{"target": "#menu", "component": "zelko_MainMenu", "method": "PlayBtn"},
//        {"target": "#panel", "component": "GameObject", "method": "SetActive", "arg": false}]
//     each calls a handler declared with f.method on the target's component of that type (the
//     component "GameObject" offers "SetActive" on the object itself). A binding to a missing object,
//     component or handler is a load error.
//   - run-time listeners that code adds and removes; removeAllListeners() removes only these.
// invoke() runs the bindings in order, then the listeners in the order they were added. Changes made
// while an invoke runs (listeners added or removed) apply from the next invoke on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/method.h"
#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"

namespace engine {

class GameObject;

class Event {
 public:
  using ListenerId = std::uint64_t;  // 0 is never an id

  struct Binding {
    ObjectRef target;
    std::string component;  // a component type name, or "GameObject"
    std::string method;
    // Without an argument of its own, a binding receives the argument invoke() was given.
    bool hasArg = false;
    MethodArg arg;
    ComponentRefBase resolved;  // the target's component (empty for "GameObject")
  };

  // Adds an authored binding (the scene loader does this); "" on success, else why not.
  std::string bind(GameObject& target, std::string_view component, std::string_view method);
  std::string bind(GameObject& target, std::string_view component, std::string_view method, MethodArg arg);
  [[nodiscard]] const std::vector<Binding>& bindings() const { return bindings_; }
  void clearBindings() { bindings_.clear(); }

  ListenerId addListener(std::function<void()> listener);
  ListenerId addListener(std::function<void(const MethodArg&)> listener);
  // False when no run-time listener has this id.
  bool removeListener(ListenerId id);
  void removeAllListeners();
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

  void invoke(const MethodArg& arg = {});

  // Whether a component of `type` on `target` (or the object itself for "GameObject") offers `method`;
  // "" when it does, else the reason.
  [[nodiscard]] static std::string checkBinding(GameObject& target, std::string_view component,
                                                std::string_view method);

 private:
  struct Listener {
    ListenerId id = 0;
    std::shared_ptr<std::function<void(const MethodArg&)>> call;
  };
  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

// An event field: an array of bindings.
template <>
struct FieldCodec<Event> {
  static void read(const Json& j, Event& v, ReadContext& ctx, const std::string& path);
  static Json write(const Event& v);
};

}  // namespace engine
