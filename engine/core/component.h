#pragma once
// A component is a piece of behaviour on a game object. The engine calls it in a fixed order
// (docs/frame_order.md): awake when created (all components of a loaded scene are created before
// any starts), onEnable/onDisable with its object's active state, start once before its first
// frame step, then fixedUpdate, update and lateUpdate, and onDestroy at the end. Its fields and
// named handlers are declared once, in fields(), which the scene loader, the validator and the
// scene dump all walk.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/method.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct ComponentAccess;
}
class Fields;
class Collider;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] virtual std::string_view typeName() const = 0;
  // Declares the authored fields, run-time state (f.state) and named handlers (f.method).
  virtual void fields(Fields& f);

  // Lifecycle, called by the engine.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  // The application lost or regained focus (a phone's app switcher; a desktop window's focus).
  virtual void onApplicationFocus(bool /*focused*/) {}
  // Whether the type has a fixedUpdate, update or lateUpdate of its own: the frame loop visits
  // only those (a scene of 100,000 colliders or meshes has nothing to call each frame).
  // DRIVETIME_COMPONENT_TYPE answers it from the type.
  [[nodiscard]] virtual bool stepsEachFrame() const { return true; }

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Routines run on the engine's main loop and stop when this component's object is deactivated
  // or destroyed. The first step runs at once.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // Calls the named handler after `delay` seconds of game time and then every `rate` seconds.
  void repeatCall(std::string_view method, float delay, float rate);
  void cancelRepeatCalls();
  [[nodiscard]] bool isRepeating(std::string_view method) const;

  // Runs a handler declared in fields(); false when there is none of that name.
  bool invoke(std::string_view method, const MethodArg& arg = {});
  [[nodiscard]] bool hasMethod(std::string_view method);

  // Where the component is in its life; only the object tree (engine/core) moves it on.
  struct Lifecycle {
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // onEnable ran without a matching onDisable
    bool destroyed = false;
  };
  [[nodiscard]] const Lifecycle& lifecycle() const { return life_; }

 private:
  friend struct detail::ComponentAccess;

  const std::unordered_map<std::string, MethodFn>& methods();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  Lifecycle life_;
  std::unique_ptr<std::unordered_map<std::string, MethodFn>> methods_;
};

}  // namespace engine

// In a component's class body: its type name as the scene author writes it.
#define DRIVETIME_COMPONENT_TYPE(Type)                                 \
 public:                                                               \
  static constexpr std::string_view kTypeName = #Type;                 \
  [[nodiscard]] std::string_view typeName() const override {           \
    return kTypeName;                                                  \
  }                                                                    \
  [[nodiscard]] bool stepsEachFrame() const override {                 \
    using Unstepped = void (::engine::Component::*)();                 \
    return !std::is_same_v<decltype(&Type::fixedUpdate), Unstepped> || \
           !std::is_same_v<decltype(&Type::update), Unstepped> ||      \
           !std::is_same_v<decltype(&Type::lateUpdate), Unstepped>;    \
  }

// In the component's .cpp, inside its namespace: makes the type known to the scene loader.
#define DRIVETIME_REGISTER_COMPONENT(Type)                         \
  [[maybe_unused]] static const bool drivetime_registered_##Type = \
      ::engine::ComponentRegistry::add(std::string(Type::kTypeName), [] { return std::make_shared<Type>(); });
