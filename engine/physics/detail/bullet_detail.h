#pragma once
// Inside the physics module only: the Bullet objects behind Rigidbody, Collider, PhysicsWorld and
// the vehicle. Never include this from a public header, nor from game/.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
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
