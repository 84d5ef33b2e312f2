#pragma once
// A game object is a named node of a scene's tree: a transform, a tag, an active flag and a list of
// components. Objects are owned by their parent (roots by their scene) and referred to everywhere
// else without owning (ObjectRef, raw pointers that live no longer than a frame). Destroying is
// deferred to the end of the frame, so the tree never changes under a loop that walks it; until
// then a destroyed object is inactive and no longer found.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/live_components.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
namespace detail {
struct ObjectAccess;
}

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new empty object, a child of `parent` or a root of the active scene. Its components' awake
  // and onEnable run as they are added.
  static GameObject& create(std::string name, GameObject* parent = nullptr);

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // The id the scene file gave this object ("" for objects made at run time).
  [[nodiscard]] const std::string& fileId() const { return fileId_; }
  void setFileId(std::string id) { fileId_ = std::move(id); }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  void setActive(bool active);
  [[nodiscard]] bool destroyed() const { return destroyed_; }

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  void setParent(GameObject* parent, bool worldPositionStays = true);
  [[nodiscard]] Scene* scene() const;

  // Components, in the order they were added.
  Component& addComponent(std::shared_ptr<Component> component);
  template <class T>
  T& addComponent() {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T> needs a Component type");
    return static_cast<T&>(addComponent(std::make_shared<T>()));
  }
  [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->lifecycle().destroyed) return t;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->lifecycle().destroyed) out.push_back(t);
    }
    return out;
  }
  [[nodiscard]] Component* getComponentByName(std::string_view typeName) const;
  // Depth first, this object first, children in sibling order.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    walk(includeInactive, [&out](const GameObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
    });
    return out;
  }
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }

  // Visits this object and its descendants depth first; inactive subtrees only when asked.
  template <class F>
  void walk(bool includeInactive, F&& visit) const {
    if (destroyed_ || (!includeInactive && !activeSelf_)) return;
    visit(*this);
    for (const auto& c : children_) c->walk(includeInactive, visit);
  }

  // Deferred to the end of the frame; children go with their parent.
  static void destroy(GameObject* object);
  static void destroy(Component* component);
  // At once: for loaders and tests, never from inside a frame step.
  static void destroyImmediate(GameObject* object);
  // Moves a root object into the persistent scene, which outlives every scene change.
  static void dontDestroyOnLoad(GameObject* object);

  // Searches the active objects of every loaded scene (the persistent one included).
  [[nodiscard]] static GameObject* find(std::string_view name);
  [[nodiscard]] static GameObject* findWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
  template <class T>
  [[nodiscard]] static T* findObjectOfType(bool includeInactive = false) {
    if (!includeInactive) {
      const auto& live = LiveComponents::ofType<T>();
      return live.empty() ? nullptr : live.front();
    }
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Active ones come from the engine's per-type lists of live components (no walk, no cast per
  // object); inactive ones need a walk of the whole tree.
  template <class T>
  [[nodiscard]] static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    if (!includeInactive) return LiveComponents::ofType<T>();
    std::vector<T*> out;
    for (GameObject* root : allRoots()) {
      for (T* t : root->getComponentsInChildren<T>(includeInactive)) {
        if (includeInactive || t->enabled()) out.push_back(t);
      }
    }
    return out;
  }
  [[nodiscard]] static std::vector<GameObject*> allRoots();

  // Inserts a child at a place among its siblings (the scene loader builds trees with it).
  void adoptChild(std::shared_ptr<GameObject> child, std::size_t index);

 private:
  // The object tree's own steps: only engine/core takes them.
  friend class Scene;
  friend struct detail::ObjectAccess;
  void setSceneRoot(Scene* scene) { scene_ = scene; }
  void markDestroyed();
  void detachChild(GameObject* child);
  std::shared_ptr<GameObject> takeChild(GameObject* child);
  // Brings the components' enabled state in line with activeInHierarchy (awake, onEnable, onDisable).
  void refreshActive();
  void removeDestroyedComponents();

  std::string name_;
  std::string tag_ = "Untagged";
  std::string fileId_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
