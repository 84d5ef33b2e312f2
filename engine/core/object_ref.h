#pragma once
// Non-owning references to scene objects and components. A reference never dangles: once its
// target has been destroyed it reads as empty, so fields filled by the scene author can be tested
// like any optional value.
#include <memory>

namespace engine {

class GameObject;
class Component;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT(google-explicit-constructor): a reference is made from a pointer freely
  ObjectRef(const std::shared_ptr<GameObject>& object) : ptr_(object) {}  // NOLINT

  [[nodiscard]] GameObject* get() const { return ptr_.lock().get(); }
  [[nodiscard]] GameObject* operator->() const { return get(); }
  [[nodiscard]] GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

 private:
  std::weak_ptr<GameObject> ptr_;
};

class ComponentRefBase {
 public:
  ComponentRefBase() = default;
  explicit ComponentRefBase(Component* c);
  [[nodiscard]] Component* getBase() const { return ptr_.lock().get(); }
  void reset() { ptr_.reset(); }
  void setBase(Component* c);

 private:
  std::weak_ptr<Component> ptr_;
};

template <class T>
class ComponentRef : public ComponentRefBase {
 public:
  using Type = T;
  ComponentRef() = default;
  ComponentRef(T* c) : ComponentRefBase(c) {}  // NOLINT
  [[nodiscard]] T* get() const { return static_cast<T*>(getBase()); }
  [[nodiscard]] T* operator->() const { return get(); }
  [[nodiscard]] T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace engine
