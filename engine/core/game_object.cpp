/*
 * Edits the tree of objects and turns its changes into the components' awake, onEnable, onDisable
 * and onDestroy calls. Activating, reparenting and adding a component all lead to syncComponent,
 * which compares what a component has already been told with what is true now, so running it again
 * repeats no callback. Destroys wait in two queues of weak pointers until processDestroyQueue
 * tears their targets down. Steps along the way bump a shared version counter, by which
 * LiveComponents sees that its lists are stale.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/detail/object_tree.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {

// Destroys requested during a frame, carried out at its end.
std::vector<std::weak_ptr<GameObject>>& objectQueue() {
  static std::vector<std::weak_ptr<GameObject>> q;
  return q;
}
std::vector<std::weak_ptr<Component>>& componentQueue() {
  static std::vector<std::weak_ptr<Component>> q;
  return q;
}

// Each flag is set before its callback runs, so a callback that leads back here, say through
// setActive, does not get called a second time.
void syncComponent(Component& c) {
  ++detail::structureVersion();
  auto& life = detail::ComponentAccess::lifecycle(c);
  if (life.destroyed) return;
  GameObject& o = c.gameObject();
  if (o.activeInHierarchy() && !life.awoken) {
    life.awoken = true;
    c.awake();
  }
  // Worked out after awake, since awake may disable the component or deactivate its object;
  // onEnable is then skipped.
  const bool live = o.activeInHierarchy() && c.enabled() && !life.destroyed;
  if (live && !life.enabledCalled) {
    life.enabledCalled = true;
    c.onEnable();
  } else if (!live && life.enabledCalled) {
    life.enabledCalled = false;
    c.onDisable();
  }
  // Only an inactive object stops routines and repeated calls; disabling just the component leaves
  // them running.
  if (!o.activeInHierarchy()) {
    c.stopAllRoutines();
    c.cancelRepeatCalls();
  }
}

// Runs at most once per component, with onDisable before onDestroy. A component that never awoke
// gets no onDestroy.
void tearDownComponent(Component& c) {
  auto& life = detail::ComponentAccess::lifecycle(c);
  if (life.destroyed) return;
  if (life.enabledCalled) {
    life.enabledCalled = false;
    c.onDisable();
  }
  c.stopAllRoutines();
  c.cancelRepeatCalls();
  life.destroyed = true;
  if (life.awoken) c.onDestroy();
}

// Children go before their parent's own components, last sibling first, so a parent's onDestroy
// runs when its descendants are already torn down.
void tearDownTree(GameObject& o) {
  for (auto it = o.children().rbegin(); it != o.children().rend(); ++it) tearDownTree(**it);
  // Copy: onDestroy may add components elsewhere, never here, but be safe.
  auto comps = o.components();
  for (const auto& c : comps) tearDownComponent(*c);
  detail::ObjectAccess::markDestroyed(o);
}

}  // namespace

// Engine-internal entry points shared with Scene and Component.
namespace detail {
// Only a difference in this number matters, not its size. Code that changes which components are
// live must bump it, or LiveComponents keeps serving the old lists.
unsigned long long& structureVersion() {
  static unsigned long long v = 0;
  return v;
}
void syncComponentState(Component& c) {
  syncComponent(c);
}
void tearDownObjectTree(GameObject& o) {
  tearDownTree(o);
}
}  // namespace detail

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, GameObject* parent) {
  auto obj = std::make_shared<GameObject>(std::move(name));
  GameObject& ref = *obj;
  if (parent != nullptr) {
    parent->adoptChild(std::move(obj), parent->children_.size());
  } else {
    SceneManager::activeScene().addRoot(std::move(obj));
  }
  return ref;
}

// A root without a scene counts as inactive, so an object that is not yet in a tree wakes none of
// its components until it is adopted or added to a scene.
bool GameObject::activeInHierarchy() const {
  if (destroyed_ || !activeSelf_) return false;
  if (parent_ != nullptr) return parent_->activeInHierarchy();
  return scene_ != nullptr;
}

// Under an inactive parent this changes only the object's own flag; the components get onEnable
// once the parent is activated too.
void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::refreshActive() {
  // Copies: a callback may add components or children while we walk.
  auto comps = components_;
  for (const auto& c : comps) syncComponent(*c);
  auto kids = children_;
  for (const auto& k : kids) k->refreshActive();
}

// Only roots carry scene_, so the answer comes from the top of the parent chain; it is null for a
// tree that is in no scene.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o->scene_;
}

Component& GameObject::addComponent(std::shared_ptr<Component> component) {
  Component& ref = *component;
  // Attaching comes first because syncComponent asks the component for its object. The component
  // is also in the list before awake runs, so awake can already find it there.
  detail::ComponentAccess::attach(*component, this);
  components_.push_back(std::move(component));
  syncComponent(ref);
  return ref;
}

Component* GameObject::getComponentByName(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->typeName() == typeName && !c->lifecycle().destroyed) return c.get();
  }
  return nullptr;
}

// Moving between two active parents fires neither onDisable nor onEnable, because nothing is
// synced while the object is detached.
void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  // A null parent on an object that has neither parent nor scene is not a repeat: it goes on and
  // becomes a root.
  if (parent == parent_ && (parent != nullptr || scene_ != nullptr)) return;
  // Climbs from the new parent to its root. Meeting this object, which includes being passed
  // itself, would close a loop that the upward walks never leave.
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      log::error("Cannot parent {} under its own descendant", name_);
      return;
    }
  }
  // The world pose and the home scene are read now because both depend on the parent link that is
  // about to be cut.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  Scene* home = scene();
  // Holds the object alive between leaving its old owner and joining the new one.
  std::shared_ptr<GameObject> self;
  if (parent_ != nullptr) {
    self = parent_->takeChild(this);
  } else if (scene_ != nullptr) {
    self = scene_->takeRoot(this);
  } else {
    self = shared_from_this();
  }
  if (parent != nullptr) {
    parent->adoptChild(std::move(self), parent->children_.size());
  } else {
    parent_ = nullptr;
    (home != nullptr ? *home : SceneManager::activeScene()).addRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // Divides the parent's scale out again: world scale 2 under a parent of scale 4 gives local
    // scale 0.5. The floor of 1e-6 avoids a division by zero when the parent's scale is 0.
    const glm::vec3 parentScale = parent != nullptr ? parent->transform_.lossyScale() : glm::vec3(1.0F);
    transform_.setLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6F)));
  }
  refreshActive();
}

// Returns null when the object is not a child of this one. The components are not synced here, so
// the caller must place the object elsewhere or let it go.
std::shared_ptr<GameObject> GameObject::takeChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = *it;
  children_.erase(it);
  out->parent_ = nullptr;
  ++detail::structureVersion();
  return out;
}

void GameObject::detachChild(GameObject* child) {
  (void)takeChild(child);
}

// The child must already have left its former owner. An index past the end appends: 9 with two
// children becomes 2. Clearing scene_ keeps the rule that only roots have one.
void GameObject::adoptChild(std::shared_ptr<GameObject> child, std::size_t index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  index = std::min(index, children_.size());
  GameObject& ref = *child;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  ref.refreshActive();
}

void GameObject::markDestroyed() {
  destroyed_ = true;
  ++detail::structureVersion();
}

void GameObject::removeDestroyedComponents() {
  std::erase_if(components_, [](const auto& c) { return c->lifecycle().destroyed; });
  ++detail::structureVersion();
}

// The queue does not own the object, so an entry whose object has gone by the end of the frame is
// skipped. A second request returns at the destroyed_ check.
void GameObject::destroy(GameObject* object) {
  if (object == nullptr || object->destroyed_) return;
  objectQueue().push_back(object->weak_from_this());
  ++detail::structureVersion();
  // Gone from searches at once; its callbacks run at the end of the frame.
  object->walk(true, [](const GameObject& o) { const_cast<GameObject&>(o).destroyed_ = true; });
}

// Unlike an object, a component is not marked here: it stays live and can be found until the queue
// is processed.
void GameObject::destroy(Component* component) {
  if (component == nullptr || component->lifecycle().destroyed) return;
  componentQueue().push_back(component->weak_from_this());
}

void GameObject::destroyImmediate(GameObject* object) {
  if (object == nullptr) return;
  // The parent or scene may hold the last other reference, and it is dropped below while the
  // object is still in use.
  auto keep = object->shared_from_this();
  // Undo the deferred mark so the teardown runs the callbacks.
  object->walk(true, [](const GameObject& o) { const_cast<GameObject&>(o).destroyed_ = false; });
  tearDownTree(*object);
  if (object->parent_ != nullptr) {
    object->parent_->detachChild(object);
  } else if (object->scene_ != nullptr) {
    (void)object->scene_->takeRoot(object);
  }
}

// Given a child, this moves the whole tree it belongs to, since it climbs to the root first.
void GameObject::dontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  GameObject* root = object;
  while (root->parent_ != nullptr) root = root->parent_;
  Scene& persistent = SceneManager::persistentScene();
  if (root->scene_ == &persistent) return;
  std::shared_ptr<GameObject> self = root->scene_ != nullptr ? root->scene_->takeRoot(root) : root->shared_from_this();
  root->scene_ = &persistent;
  persistent.addRoot(std::move(self));
}

// The active scene comes before the persistent one. This order decides which match find returns
// and the order of the live lists.
std::vector<GameObject*> GameObject::allRoots() {
  std::vector<GameObject*> out;
  for (const auto& r : SceneManager::activeScene().roots()) out.push_back(r.get());
  for (const auto& r : SceneManager::persistentScene().roots()) out.push_back(r.get());
  return out;
}

GameObject* GameObject::find(std::string_view name) {
  GameObject* found = nullptr;
  for (GameObject* root : allRoots()) {
    if (root->activeSelf()) {
      root->walk(false, [&](const GameObject& o) {
        // The walk cannot be stopped midway, so the null check keeps the first match in tree
        // order.
        if (found == nullptr && o.name_ == name) found = const_cast<GameObject*>(&o);
      });
    }
    if (found != nullptr) break;
  }
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* root : allRoots()) {
    root->walk(false, [&](const GameObject& o) {
      if (o.tag_ == tag) out.push_back(const_cast<GameObject*>(&o));
    });
  }
  return out;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  auto all = findGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

namespace detail {
// Carries out the destroys requested during the frame (end of frame).
void processDestroyQueue() {
  // Loop: an onDestroy may destroy more.
  for (int round = 0; round < 8 && (!objectQueue().empty() || !componentQueue().empty()); ++round) {
    // The queue is emptied before any callback runs, so a destroy requested by onDestroy lands in
    // the next round and not in the vector being walked. After eight rounds the rest stays queued
    // for the next call.
    auto comps = std::move(componentQueue());
    componentQueue().clear();
    for (auto& w : comps) {
      // The locked pointer keeps the component alive while its object drops it from the list.
      if (auto c = w.lock()) {
        tearDownComponent(*c);
        detail::ObjectAccess::removeDestroyedComponents(c->gameObject());
      }
    }
    auto objs = std::move(objectQueue());
    objectQueue().clear();
    for (auto& w : objs) {
      if (auto o = w.lock()) GameObject::destroyImmediate(o.get());
    }
  }
}
void clearDestroyQueue() {
  objectQueue().clear();
  componentQueue().clear();
}
}  // namespace detail

}  // namespace engine
