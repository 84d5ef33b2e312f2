#pragma once
// Inside the physics module only: the Bullet objects behind Rigidbody, Collider, PhysicsWorld and
// the vehicle. Never include this from a public header, nor from game/.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/detail/step_options.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(toBt(q), toBt(p));
}

// Collision groups: statics meet bodies, triggers meet bodies, bodies meet everything.
enum Group : int {
  kStatic = 1 << 0,
  kDynamic = 1 << 1,
  kKinematic = 1 << 2,
  kTrigger = 1 << 3,
};
constexpr int kStaticMask = kDynamic | kKinematic;
constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger;
constexpr int kKinematicMask = kStatic | kDynamic | kTrigger;
constexpr int kTriggerMask = kDynamic | kKinematic;

// What a collision object's user index says its user pointer is.
enum Owner : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

}  // namespace engine::physics_detail

namespace engine {

class Transform;

namespace physics_detail {

// A short list of pointers kept in place: the first N need no allocation of their own (a body
// resting on the ground has one pair and one manifold, and a scene has tens of thousands of them).
// Order is not kept: erase moves the last entry into the hole.
template <typename T, std::size_t N>
class ShortList {
 public:
  struct Iterator {
    const ShortList* list;
    std::size_t i;
    T operator*() const { return (*list)[i]; }
    Iterator& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i != o.i; }
  };

  [[nodiscard]] std::size_t size() const { return size_; }
  T operator[](std::size_t i) const { return i < N ? first_[i] : more_[i - N]; }
  [[nodiscard]] Iterator begin() const { return {this, 0}; }
  [[nodiscard]] Iterator end() const { return {this, size_}; }

  void push_back(T v) {
    if (size_ < N)
      first_[size_] = v;
    else
      more_.push_back(v);
    ++size_;
  }
  void erase(T v) {
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i] != v) continue;
      set(i, (*this)[size_ - 1]);
      --size_;
      if (size_ >= N) more_.pop_back();
      return;
    }
  }
  void clear() {
    size_ = 0;
    more_.clear();
  }

 private:
  void set(std::size_t i, T v) {
    if (i < N)
      first_[i] = v;
    else
      more_[i - N] = v;
  }
  std::array<T, N> first_{};
  std::vector<T> more_;
  std::size_t size_ = 0;
};

}  // namespace physics_detail

struct Collider::Handle {
  enum class Kind { None, Static, Trigger, Part } kind = Kind::None;
  std::unique_ptr<btCollisionShape> shape;
  // The shape's place relative to the object's unscaled pose (the scaled center).
  btTransform offset = btTransform::getIdentity();
  bool shapeDirty = true;
  // Static colliders and triggers are objects of their own; parts live in their body's compound.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  Rigidbody* owner = nullptr;
  // The object's pose as last placed, to notice moves by code.
  glm::vec3 lastPosition{0.0F};
  glm::quat lastRotation{1.0F, 0.0F, 0.0F, 0.0F};
  // Triggers: the colliders inside after the last step.
  std::vector<Collider*> inside;
  // Reported moved since the last step, and its place in the world's list of those.
  bool moved = false;
  std::size_t movedSlot = 0;
  bool registered = false;
  // Its place in the world's list of colliders, so that leaving the list takes constant time.
  std::size_t slot = 0;
};

struct Rigidbody::Body {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> parts;  // in the compound's child order
  bool registered = false;
  std::size_t slot = 0;  // its place in the world's list of bodies
  bool inWorld = false;
  bool shapeDirty = true;
  bool flagsDirty = true;
  bool kinematicInWorld = false;
  glm::vec3 lastPosition{0.0F};
  glm::quat lastRotation{1.0F, 0.0F, 0.0F, 0.0F};
  unsigned teleports = 0;
  // Never falls asleep (a car's chassis: its wheels act on it from outside the solver).
  bool keepAwake = false;
  // Kept by the world while the body is in it: the objects whose bounds overlap the body's in the
  // broadphase (one entry per pair), and its contact manifolds. The step reaches the pairs and
  // manifolds it must visit through the bodies it steps, never by walking all of them.
  physics_detail::ShortList<btBroadphaseProxy*, 3> partners;
  physics_detail::ShortList<btPersistentManifold*, 3> manifolds;
  // Asleep in an island the world has set aside (parked): Bullet's per-step walks and ours skip it
  // until something touches the island (PhysicsWorld::Impl::unparkIsland).
  bool parked = false;
  // Its place in the world's list of bodies it steps (npos while parked or unregistered).
  std::size_t steppedSlot = static_cast<std::size_t>(-1);
  // Parked and reported moved by code since the last step, and its place in that list.
  bool moveNoted = false;
  std::size_t movedSlot = 0;
  unsigned long long visit = 0;  // the last parking round that looked at it
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void createWorld();
  void destroyWorld();

  void registerBody(Rigidbody& rb);
  void unregisterBody(Rigidbody& rb);
  void registerCollider(Collider& c);
  void unregisterCollider(Collider& c);
  void markDirty() { structureDirty = true; }
  // Drops at once every overlapping pair that involves an object of the scene (before it unloads).
  void dropPairsOf(const Scene& scene);

  // Adds, removes and rebuilds what changed since the last step (cheap when nothing did).
  void ensureStructure();
  // Brings bodies and colliders in line with their transforms before a step.
  void syncBefore();
  // A static collider or trigger set where its object now is (and the bodies it leaves woken).
  void follow(Collider& c);
  // Wakes the dynamic bodies whose bounds in the broadphase meet the box (a little widened): what
  // held them may have gone, and a sleeping body never notices that itself.
  void wakeBodiesIn(btVector3 lo, btVector3 hi, const btCollisionObject* except = nullptr);
  // The same around an object about to leave the world (its bounds as the broadphase has them),
  // unless its scene is unloading and everything in it goes too.
  void wakeBodiesAround(const btCollisionObject& leaving, const Component& owner);
  // A transform marked for move reports was set: every collider on it or below it in the world
  // is looked at before the next step.
  void noteMoved(Transform& t);
  void step(float dt);
  void writeBack(float dt);
  // Puts a parked body, and every body asleep in the island with it, back into the step, in the
  // state Bullet's per-step walks would have kept them in. Does nothing to a body not parked.
  void unparkIsland(btRigidBody& body);
  // Sets aside every island that fell asleep and touches nothing awake: only static colliders,
  // triggers and one another.
  void parkSleepers();
  // A parked body taken out of the world (not its island: what sleeps on it stays parked).
  void forgetParked(btRigidBody& body);
  // The bodies the step walks: all registered but the parked ones, kept in the order of `bodies`.
  void addStepped(Rigidbody& rb);
  void removeStepped(Rigidbody& rb);
  void sortStepped();
  // The shortcuts in use (engine/physics/detail/step_options.h).
  void setOptions(const physics_detail::StepOptions& o);
  physics_detail::StepOptions options;
  // The per-body part of syncBefore.
  void syncBody(Rigidbody& rb, const btVector3& g);
  void deliverTriggers();

  [[nodiscard]] Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
  [[nodiscard]] Rigidbody* enabledBodyOf(const Collider& c) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btGhostPairCallback> ghostCallback;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  glm::vec3 gravity{0.0F, -9.81F, 0.0F};

  // Closes the gaps that removals leave in `bodies` and `colliders`, keeping their order.
  void compact();

  // In the order they were registered. A removal leaves a null in its slot (constant time, which
  // keeps tearing down a scene of many colliders linear); compact() closes the gaps before the
  // next step walks the lists.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  bool holes = false;
  // The colliders that are triggers in the world, in the order of `colliders`: only they keep
  // lists of what is inside them.
  std::vector<Collider*> triggers;
  bool structureDirty = false;
  // Static colliders and triggers are read only when their transforms report a move
  // (Transform::markForMoves). The marks are made again, and every one read, after the world's
  // lists or the object tree changed.
  std::vector<Collider*> moved;
  bool marksStale = true;
  std::uint64_t treeSeen = 0;
  std::vector<Transform*> walk;
  long long steps = 0;
  float lastDt = 0.02F;
  std::vector<Rigidbody*> stepped;
  bool steppedSorted = true;
  // Parked bodies whose transforms were set since the last step.
  std::vector<Rigidbody*> movedParked;
  unsigned long long parkRound = 0;
  std::vector<btRigidBody*> island;  // scratch for parking and unparking
  std::vector<btRigidBody*> candidates;
  // The scene whose objects are leaving together (set when it starts unloading, cleared by the next
  // registration or step): their leaving wakes nothing.
  const Scene* unloading = nullptr;
  // Counts the worlds built, so a vehicle made for an earlier world notices a reset.
  unsigned generation = 0;
};

// The world's inside while it exists; nullptr once it is gone (components outliving it at exit).
PhysicsWorld::Impl* physicsImplIfAlive();

namespace physics_detail {

// The physics module's own way to the records it keeps on colliders, bodies and the world; the
// public headers keep them private, so game code reaches the world only through the public API.
struct PhysicsAccess {
  static Collider::Handle& handle(const Collider& c) { return *c.handle_; }
  static Rigidbody::Body& body(const Rigidbody& rb) { return *rb.body_; }
  static PhysicsWorld::Impl& impl(PhysicsWorld& w) { return *w.impl_; }
};

inline Collider::Handle& handleOf(const Collider& c) {
  return PhysicsAccess::handle(c);
}
inline Rigidbody::Body& bodyOf(const Rigidbody& rb) {
  return PhysicsAccess::body(rb);
}
// The world's inside, the world made (and registered with the engine) on first use.
inline PhysicsWorld::Impl& worldImpl() {
  return PhysicsAccess::impl(PhysicsWorld::instance());
}

}  // namespace physics_detail
}  // namespace engine
