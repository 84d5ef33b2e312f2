#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_detail.h"
#include "engine/physics/detail/ray_test.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

using namespace physics_detail;

namespace {

// The live world's inside, so that components dying after it (at process exit) leave it alone.
PhysicsWorld::Impl*& liveImpl() {
  static PhysicsWorld::Impl* impl = nullptr;
  return impl;
}

btTransform objectPose(const GameObject& o) {
  const Transform& t = o.transform();
  return toBt(t.position(), t.rotation());
}

glm::vec3 absScale(const GameObject& o) {
  const glm::vec3 s = glm::abs(o.transform().lossyScale());
  return glm::max(s, glm::vec3(1e-4F));
}

// The shape of a collider at its object's current scale, and where it sits on the object.
void buildShape(Collider& c) {
  Collider::Handle& h = handleOf(c);
  const Collider::Shape s = c.shape();
  const glm::vec3 scale = absScale(c.gameObject());
  switch (s.kind) {
    case Collider::Shape::Kind::Box:
      h.shape = std::make_unique<btBoxShape>(toBt(glm::max(glm::abs(s.halfExtents) * scale, glm::vec3(1e-3F))));
      break;
    case Collider::Shape::Kind::Sphere:
      h.shape =
          std::make_unique<btSphereShape>(std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), 1e-3F));
      break;
    case Collider::Shape::Kind::Cylinder: {
      const float r = std::max(std::abs(s.halfExtents.x) * std::max(scale.x, scale.z), 1e-3F);
      const float hh = std::max(std::abs(s.halfExtents.y) * scale.y, 1e-3F);
      h.shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
      break;
    }
  }
  h.offset = btTransform(btQuaternion::getIdentity(), toBt(s.center * c.gameObject().transform().lossyScale()));
  h.shapeDirty = false;
}

bool samePose(const glm::vec3& p, const glm::quat& q, const glm::vec3& lp, const glm::quat& lq) {
  return p == lp && q == lq;
}

struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction <= m_closestHitFraction)
      childIndex = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  int childIndex = -1;
};

// The world's record of a rigid body, from its Bullet object; nullptr for static colliders and
// triggers.
Rigidbody::Body* recordOf(const btCollisionObject* o) {
  if (o == nullptr || o->getInternalType() != btCollisionObject::CO_RIGID_BODY || o->getUserIndex() != kOwnerBody)
    return nullptr;
  return &bodyOf(*static_cast<const Rigidbody*>(o->getUserPointer()));
}

btCollisionObject* clientOf(const btBroadphaseProxy* p) {
  return static_cast<btCollisionObject*>(p->m_clientObject);
}

// Everything in the world the step must look at, in the world's own order: all but the static
// colliders at rest and the bodies of parked islands. Bullet walks every collision object of the
// world several times a step (to save kinematic poses, to update the bounds of active objects, to
// number and store the simulation islands), every moving body several more (gravity, motion
// prediction, integration, deactivation, forces), every overlapping pair twice (the narrow phase,
// the union-find) and every contact manifold once (islands); for a static collider at rest, or a
// body asleep in an island that touches nothing awake, each of those visits does nothing, but with
// tens of thousands of them the walks alone became the cost of a step. The world walks this list
// instead, and reaches pairs and manifolds through it, in the same order as Bullet, so every step
// does exactly what Bullet's own would.
class Awake {
 public:
  // A static collider is at rest for as long as it is in the world: Bullet never wakes a static
  // object (activate() without force leaves them), and a move by code updates its bounds directly.
  static bool resting(const btCollisionObject* o) {
    return o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o->isStaticObject() &&
           o->getActivationState() == ISLAND_SLEEPING;
  }

  void added(btCollisionObject* o) {
    if (resting(o)) {
      // What the island passes would have left on it after every step.
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      o->setHitFraction(1);
      o->setUserIndex2(-1);
      return;
    }
    insert(o);
    // A new object takes the last place of the world's list, so the order holds.
    if (!stale_) ordered_.push_back(o);
  }

  void removing(btCollisionObject* o) {
    // The world fills the hole with its last object, which changes the order.
    stale_ = true;
    erase(o);
  }

  // A body of an island set aside leaves the list, and comes back when the island does.
  void park(btCollisionObject* o) {
    stale_ = true;
    erase(o);
  }
  void unpark(btCollisionObject* o) {
    if (o->getUserIndex2() >= 0) return;
    insert(o);
    stale_ = true;
  }

  const std::vector<btCollisionObject*>& inWorldOrder() {
    if (stale_) {
      ordered_ = objects_;
      std::sort(ordered_.begin(), ordered_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
      });
      stale_ = false;
      moving_.clear();
    }
    if (moving_.empty() || movingOf_ != ordered_.size()) {
      // The bodies Bullet keeps in its list of moving ones (their place there in the third user
      // index). Its walks over that list treat each body on its own, so their order is free.
      moving_.clear();
      for (btCollisionObject* o : ordered_) {
        btRigidBody* b = btRigidBody::upcast(o);
        if (b != nullptr && b->getUserIndex3() >= 0) moving_.push_back(b);
      }
      movingOf_ = ordered_.size();
    }
    return ordered_;
  }

  // Whether reaching pairs or manifolds through this list beats walking all `total` of them, as
  // Bullet does (with most of the world in the list, a plain walk is cheaper than the lookups).
  [[nodiscard]] bool fewerThan(int total) const {
    switch (walks_) {
      case Walks::Cheaper: return objects_.size() * 4 < static_cast<std::size_t>(total);
      case Walks::Reached: return true;
      case Walks::Bullet: return false;
    }
    return false;
  }
  void setWalks(Walks w) { walks_ = w; }
  // Whether an object is in this list (parked bodies and resting static colliders are not).
  static bool listed(const btCollisionObject* o) { return o->getUserIndex2() >= 0; }

  // Bullet's moving bodies that are in this list.
  const std::vector<btRigidBody*>& moving() {
    inWorldOrder();
    return moving_;
  }

  // The overlapping pairs with at least one object of this list, by their place in the pair
  // cache's array, in that order. Every other pair joins two static colliders at rest or bodies
  // asleep in parked islands: the narrow phase skips a pair of two inactive objects, and the
  // union-find has no place for a parked body.
  const std::vector<int>& pairs(btOverlappingPairCache& cache) {
    pairs_.clear();
    btBroadphasePairArray& all = cache.getOverlappingPairArray();
    if (all.size() == 0) return pairs_;
    const btBroadphasePair* first = &all[0];
    const auto add = [&](btBroadphaseProxy* a, btBroadphaseProxy* b) {
      if (const btBroadphasePair* p = cache.findPair(a, b)) pairs_.push_back(static_cast<int>(p - first));
    };
    for (btCollisionObject* o : objects_) {
      btBroadphaseProxy* self = o->getBroadphaseHandle();
      if (self == nullptr) continue;
      if (const Rigidbody::Body* r = recordOf(o)) {
        for (btBroadphaseProxy* p : r->partners) add(self, p);
      } else if (const btGhostObject* ghost = btGhostObject::upcast(o)) {
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
          btCollisionObject* other = const_cast<btGhostObject*>(ghost)->getOverlappingObject(i);
          if (btBroadphaseProxy* p = other->getBroadphaseHandle()) add(self, p);
        }
      }
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
    return pairs_;
  }

  // The contact manifolds of the bodies in this list, in the dispatcher's order. The others join
  // objects that are all asleep (static colliders, parked bodies) or a trigger to a parked body:
  // Bullet's island pass skips the first and takes nothing from the second (no response, no
  // kinematic object).
  const std::vector<btPersistentManifold*>& manifolds() {
    manifolds_.clear();
    for (btCollisionObject* o : objects_) {
      if (const Rigidbody::Body* r = recordOf(o)) {
        for (btPersistentManifold* m : r->manifolds) manifolds_.push_back(m);
      }
    }
    std::sort(manifolds_.begin(), manifolds_.end(),
              [](const btPersistentManifold* a, const btPersistentManifold* b) { return a->m_index1a < b->m_index1a; });
    manifolds_.erase(std::unique(manifolds_.begin(), manifolds_.end()), manifolds_.end());
    return manifolds_;
  }

 private:
  void insert(btCollisionObject* o) {
    o->setUserIndex2(static_cast<int>(objects_.size()));
    objects_.push_back(o);
  }
  void erase(btCollisionObject* o) {
    const int i = o->getUserIndex2();
    if (i < 0 || static_cast<std::size_t>(i) >= objects_.size() || objects_[static_cast<std::size_t>(i)] != o) {
      o->setUserIndex2(-1);
      return;
    }
    objects_[static_cast<std::size_t>(i)] = objects_.back();
    objects_[static_cast<std::size_t>(i)]->setUserIndex2(i);
    objects_.pop_back();
    o->setUserIndex2(-1);  // after the swap: it may have been the last
  }

  std::vector<btCollisionObject*> objects_;  // each one's place here in its second user index
  std::vector<btCollisionObject*> ordered_;
  std::vector<btRigidBody*> moving_;
  std::size_t movingOf_ = 0;
  std::vector<int> pairs_;
  std::vector<btPersistentManifold*> manifolds_;
  bool stale_ = false;
  Walks walks_ = Walks::Cheaper;
};

// Bullet's island passes (numbering the moving bodies for the union-find, uniting them over the
// overlapping pairs, storing the islands found) over the objects the step looks at only; the static
// ones at rest keep what these would set on them, and a parked island is not numbered at all: it
// overlaps nothing numbered that could join it (PhysicsWorld::Impl::unparkIsland), so every island
// that is numbered is found as it would be with it, its members numbered in the same order.
class Islands final : public btSimulationIslandManager {
 public:
  explicit Islands(Awake& awake) : awake_(awake) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* /*dispatcher*/) override {
    int index = 0;
    for (btCollisionObject* o : awake_.inWorldOrder()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1);
    }
    initUnionFind(index);
    // findUnions, over the pairs that join two numbered bodies.
    btOverlappingPairCache& cache = *world->getPairCache();
    const btBroadphasePair* all = cache.getOverlappingPairArrayPtr();
    const auto unite = [this](const btBroadphasePair& pair) {
      const btCollisionObject* a = clientOf(pair.m_pProxy0);
      const btCollisionObject* b = clientOf(pair.m_pProxy1);
      if (a != nullptr && a->mergesSimulationIslands() && b != nullptr && b->mergesSimulationIslands() &&
          Awake::listed(a) && Awake::listed(b))
        getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    };
    const int total = cache.getNumOverlappingPairs();
    if (awake_.fewerThan(total)) {
      for (int i : awake_.pairs(cache)) unite(all[i]);
    } else {
      for (int i = 0; i < total; ++i) unite(all[i]);
    }
  }

  void storeIslandActivationState(btCollisionWorld* /*world*/) override {
    int index = 0;
    for (btCollisionObject* o : awake_.inWorldOrder()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  Awake& awake_;
};

// Keeps each body's list of manifolds, and lets the narrow phase and the island pass see only the
// pairs and manifolds of the objects the step looks at (Awake).
class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

  void attach(Awake* awake) { awake_ = awake; }

  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    if (Rigidbody::Body* r = recordOf(b0)) r->manifolds.push_back(m);
    if (Rigidbody::Body* r = recordOf(b1)) r->manifolds.push_back(m);
    return m;
  }

  void releaseManifold(btPersistentManifold* m) override {
    forget(recordOf(m->getBody0()), m);
    forget(recordOf(m->getBody1()), m);
    btCollisionDispatcher::releaseManifold(m);
  }

  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    if (awake_ == nullptr || !awake_->fewerThan(cache->getNumOverlappingPairs())) {
      btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
      return;
    }
    // What Bullet's walk over every pair does with each, in the same order (the near callback
    // neither adds nor removes pairs).
    btBroadphasePairArray& all = cache->getOverlappingPairArray();
    for (int i : awake_->pairs(*cache)) (*getNearCallback())(all[i], *this, info);
  }

  // While set, Bullet's island pass walks these instead of every manifold.
  void showOnly(const std::vector<btPersistentManifold*>* view) { view_ = view; }
  int getNumManifolds() const override {
    return view_ != nullptr ? static_cast<int>(view_->size()) : btCollisionDispatcher::getNumManifolds();
  }
  btPersistentManifold* getManifoldByIndexInternal(int index) override {
    return view_ != nullptr ? (*view_)[static_cast<std::size_t>(index)]
                            : btCollisionDispatcher::getManifoldByIndexInternal(index);
  }

 private:
  static void forget(Rigidbody::Body* r, btPersistentManifold* m) {
    if (r != nullptr) r->manifolds.erase(m);
  }

  Awake* awake_ = nullptr;
  const std::vector<btPersistentManifold*>* view_ = nullptr;
};

// Told of every pair the broadphase adds or drops: keeps the triggers' lists (Bullet's ghost
// callback) and the bodies' lists of partners, and puts a parked island back into the step the
// moment it overlaps a body that is not parked (awake, or kinematic), before the step looks at the
// pair: from then on Bullet's islands decide, as they would have, whether it wakes.
class PairTracker final : public btGhostPairCallback {
 public:
  explicit PairTracker(PhysicsWorld::Impl& world) : world_(world) {}

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    btGhostPairCallback::addOverlappingPair(p0, p1);
    Rigidbody::Body* a = recordOf(clientOf(p0));
    Rigidbody::Body* b = recordOf(clientOf(p1));
    if (a != nullptr) a->partners.push_back(p1);
    if (b != nullptr) b->partners.push_back(p0);
    if (a != nullptr && b != nullptr && a->parked != b->parked)
      world_.unparkIsland(*(a->parked ? a : b)->body);
    return nullptr;
  }

  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override {
    btGhostPairCallback::removeOverlappingPair(p0, p1, dispatcher);
    forget(recordOf(clientOf(p0)), p1);
    forget(recordOf(clientOf(p1)), p0);
    return nullptr;
  }

 private:
  static void forget(Rigidbody::Body* r, btBroadphaseProxy* partner) {
    if (r != nullptr) r->partners.erase(partner);
  }

  PhysicsWorld::Impl& world_;
};

// Bullet's world finds a body it removes by a search from the front of its list of moving bodies,
// which makes tearing down a scene of many bodies quadratic. This one remembers each body's place
// (in the body's third user index) and removes it the way Bullet does, by swapping in the last.
// Its per-step walks over every object and every moving body skip the static colliders at rest and
// the parked bodies (Awake, above); each walk's body is Bullet 3.24's own.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(Dispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, PhysicsWorld::Impl& owner)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
        islands_(awake_),
        dispatcher_(*dispatcher),
        owner_(owner) {
    if (m_ownsIslandManager) {
      m_islandManager->~btSimulationIslandManager();
      btAlignedFree(m_islandManager);
    }
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
    dispatcher->attach(&awake_);
  }
  ~DynamicsWorld() override { dispatcher_.attach(nullptr); }
  DynamicsWorld(const DynamicsWorld&) = delete;
  DynamicsWorld& operator=(const DynamicsWorld&) = delete;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    awake_.added(object);
  }
  void addRigidBody(btRigidBody* body) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    noteAdded(body, before);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    noteAdded(body, before);
  }
  void removeRigidBody(btRigidBody* body) override {
    if (const Rigidbody::Body* r = recordOf(body); r != nullptr && r->parked) owner_.forgetParked(*body);
    const int i = body->getUserIndex3();
    if (i >= 0 && i < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[i] == body) {
      const int last = m_nonStaticRigidBodies.size() - 1;
      m_nonStaticRigidBodies.swap(i, last);
      m_nonStaticRigidBodies[i]->setUserIndex3(i);
      m_nonStaticRigidBodies.pop_back();
    } else {
      m_nonStaticRigidBodies.remove(body);
    }
    body->setUserIndex3(-1);
    awake_.removing(body);
    btCollisionWorld::removeCollisionObject(body);
  }
  void removeCollisionObject(btCollisionObject* object) override {
    if (btRigidBody* body = btRigidBody::upcast(object)) {
      removeRigidBody(body);
    } else {
      awake_.removing(object);
      btCollisionWorld::removeCollisionObject(object);
    }
  }

  void setWalks(Walks w) { awake_.setWalks(w); }
  void park(btRigidBody* body) { awake_.park(body); }
  void unpark(btRigidBody* body) { awake_.unpark(body); }
  // Bodies in Bullet's list of moving ones that the step works on.
  std::size_t movingCount() { return awake_.moving().size(); }

  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) {
      btDiscreteDynamicsWorld::updateAabbs();
      return;
    }
    for (btCollisionObject* o : awake_.inWorldOrder()) {
      if (o->isActive()) updateSingleAabb(o);
    }
  }

  void applyGravity() override {
    for (btRigidBody* body : awake_.moving()) {
      if (body->isActive()) body->applyGravity();
    }
  }

  void clearForces() override {
    for (btRigidBody* body : awake_.moving()) body->clearForces();
  }

  void synchronizeMotionStates() override {
    if (m_synchronizeAllMotionStates) {
      btDiscreteDynamicsWorld::synchronizeMotionStates();
      return;
    }
    for (btRigidBody* body : awake_.moving()) {
      if (body->isActive()) synchronizeSingleMotionState(body);
    }
  }

  void solveConstraints(btContactSolverInfo& info) override {
    // Bullet's island pass walks every manifold of the dispatcher; it sees the step's own.
    if (awake_.fewerThan(dispatcher_.getNumManifolds())) dispatcher_.showOnly(&awake_.manifolds());
    btDiscreteDynamicsWorld::solveConstraints(info);
    dispatcher_.showOnly(nullptr);
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    for (btCollisionObject* o : awake_.inWorldOrder()) {
      btRigidBody* body = btRigidBody::upcast(o);
      if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

  void predictUnconstraintMotion(btScalar timeStep) override {
    for (btRigidBody* body : awake_.moving()) {
      if (!body->isStaticOrKinematicObject()) {
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      }
    }
  }

  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    bodies_ = awake_.moving();
    if (!bodies_.empty()) createPredictiveContactsInternal(bodies_.data(), static_cast<int>(bodies_.size()), timeStep);
  }

  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    bodies_ = awake_.moving();
    if (!bodies_.empty()) integrateTransformsInternal(bodies_.data(), static_cast<int>(bodies_.size()), timeStep);
  }

  void updateActivationState(btScalar timeStep) override {
    for (btRigidBody* body : awake_.moving()) {
      body->updateDeactivation(timeStep);
      if (body->wantsSleeping()) {
        if (body->isStaticOrKinematicObject()) {
          body->setActivationState(ISLAND_SLEEPING);
        } else {
          if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
          if (body->getActivationState() == ISLAND_SLEEPING) {
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
          }
        }
      } else {
        if (body->getActivationState() != DISABLE_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
      }
    }
  }

 private:
  void noteAdded(btRigidBody* body, int before) {
    body->setUserIndex3(m_nonStaticRigidBodies.size() > before ? before : -1);
  }

  Awake awake_;
  Islands islands_;
  Dispatcher& dispatcher_;
  PhysicsWorld::Impl& owner_;
  std::vector<btRigidBody*> bodies_;  // a copy to hand Bullet's walks (unparking may change the list)
};

// Bullet's broadphase keeps the objects that stopped moving in a tree of their own, and handles it
// in ways that cost a step in proportion to that tree once it holds tens of thousands of static
// colliders: each time anything joins it goes over the whole tree again (a hundredth of its leaves
// a step, for a hundred steps, starting over whenever a body falls asleep), and it inserts the
// objects that come to rest one at a time in the order they came, which for a scene's worth of
// neighbours in file order makes a tree hundreds of levels deep (a 100,000-object grid: 440 levels,
// where 17 would do). Here it goes over one leaf a step; a large batch coming to rest is inserted
// spread out (32 levels for that grid), and a tree that has doubled in smaller batches since it was
// last sorted is sorted once, whole.
class Broadphase final : public btDbvtBroadphase {
 public:
  Broadphase() { m_fupdates = 0; }

  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    settleBatch();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    const int leaves = m_sets[1].m_leaves;
    if (leaves >= 2 * sorted_ + kFewLeaves) {
      m_sets[1].optimizeTopDown(kBottomUpLeaves);
      sorted_ = leaves;
    }
    sorted_ = std::min(sorted_, leaves);
  }

 private:
  static constexpr int kFewLeaves = 64;
  static constexpr int kBottomUpLeaves = 16;  // below this a sort pairs leaves by hand (cubic)
  static constexpr std::size_t kBatch = 1024;

  // Does what the step is about to do with the objects that have not moved for two steps (move them
  // from the tree of moving objects to the resting one), when they are many, in a spread order.
  void settleBatch() {
    const int stage = (m_stageCurrent + 1) % STAGECOUNT;
    batch_.clear();
    for (btDbvtProxy* p = m_stageRoots[stage]; p != nullptr && batch_.size() <= kBatch; p = p->links[1]) batch_.push_back(p);
    if (batch_.size() <= kBatch) return;
    for (btDbvtProxy* p = batch_.back()->links[1]; p != nullptr; p = p->links[1]) batch_.push_back(p);
    m_stageRoots[stage] = nullptr;
    // All of the moving tree leaving it (a scene's load): dropped whole, not leaf by leaf.
    const bool all = static_cast<int>(batch_.size()) == m_sets[0].m_leaves;
    if (all) {
      m_sets[0].clear();
      m_sets[0].m_leaves = 0;
    }
    for (btDbvtProxy* p : batch_) {
      // As Bullet's own move does: onto the front of the resting list, out of the moving tree.
      p->links[0] = nullptr;
      p->links[1] = m_stageRoots[STAGECOUNT];
      if (p->links[1] != nullptr) p->links[1]->links[0] = p;
      m_stageRoots[STAGECOUNT] = p;
      if (!all) m_sets[0].remove(p->leaf);
      p->leaf = nullptr;
      p->stage = STAGECOUNT;
    }
    // Bit-reversed counting (0, n/2, n/4, 3n/4, ...) puts neighbours in the list far apart.
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < batch_.size()) ++bits;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
      std::size_t r = 0;
      for (unsigned b = 0; b < bits; ++b) {
        if ((i >> b) & 1U) r |= std::size_t{1} << (bits - 1 - b);
      }
      if (r >= batch_.size()) continue;
      btDbvtProxy* p = batch_[r];
      p->leaf = m_sets[1].insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    }
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
    // Inserted spread out, the tree is within a few levels of a sorted one.
    sorted_ = m_sets[1].m_leaves;
  }

  std::vector<btDbvtProxy*> batch_;
  int sorted_ = 0;
};

// Whether a collision object belongs to a component of `scene`.
bool belongsTo(const btCollisionObject* object, const Scene& scene) {
  if (object == nullptr) return false;
  const Component* owner = nullptr;
  if (object->getUserIndex() == kOwnerCollider)
    owner = static_cast<const Collider*>(object->getUserPointer());
  else if (object->getUserIndex() == kOwnerBody)
    owner = static_cast<const Rigidbody*>(object->getUserPointer());
  return owner != nullptr && owner->gameObject().scene() == &scene;
}

}  // namespace

PhysicsWorld::Impl* physicsImplIfAlive() {
  return liveImpl();
}

void PhysicsWorld::Impl::dropPairsOf(const Scene& scene) {
  if (!world) return;
  // Bullet cleans a removed object's pairs by walking every pair in the world, once per object: a
  // scene of many bodies resting on its ground would take quadratic time to tear down. One walk
  // here drops the pairs of everything that is about to leave.
  struct Drop final : btOverlapCallback {
    explicit Drop(const Scene& s) : scene(s) {}
    bool processOverlap(btBroadphasePair& pair) override {
      return belongsTo(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject), scene) ||
             belongsTo(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject), scene);
    }
    const Scene& scene;
  };
  Drop drop(scene);
  broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&drop, dispatcher.get());
}

// ---- Impl ------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  createWorld();
  liveImpl() = this;
  Transform::setMoveReporter([](Transform& t) {
    if (auto* w = liveImpl()) w->noteMoved(t);
  });
}

PhysicsWorld::Impl::~Impl() {
  destroyWorld();
  if (liveImpl() == this) {
    liveImpl() = nullptr;
    Transform::setMoveReporter(nullptr);
  }
}

void PhysicsWorld::Impl::createWorld() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  auto ownDispatcher = std::make_unique<Dispatcher>(config.get());
  Dispatcher* d = ownDispatcher.get();
  dispatcher = std::move(ownDispatcher);
  broadphase = std::make_unique<Broadphase>();
  ghostCallback = std::make_unique<PairTracker>(*this);
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(d, broadphase.get(), solver.get(), config.get(), *this);
  world->setGravity(toBt(gravity));
  static_cast<DynamicsWorld&>(*world).setWalks(options.walks);
  // Static colliders change their bounds only when moved by code, and then say so themselves.
  world->setForceUpdateAllAabbs(false);
  steps = 0;
  ++generation;
}

void PhysicsWorld::Impl::destroyWorld() {
  // The components keep their Bullet objects; they only leave the world.
  for (Rigidbody* rb : bodies) {
    if (rb == nullptr) continue;
    Rigidbody::Body& b = bodyOf(*rb);
    if (b.inWorld && world) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.registered = false;
    b.parked = false;
    b.moveNoted = false;
    b.steppedSlot = static_cast<std::size_t>(-1);
    b.partners.clear();
    b.manifolds.clear();
  }
  for (Collider* c : colliders) {
    if (c == nullptr) continue;
    Collider::Handle& h = handleOf(*c);
    if (h.inWorld && world) world->removeCollisionObject(h.object.get());
    h.inWorld = false;
    h.registered = false;
    h.kind = Collider::Handle::Kind::None;
    h.owner = nullptr;
    h.inside.clear();
    h.moved = false;
  }
  bodies.clear();
  stepped.clear();
  steppedSorted = true;
  movedParked.clear();
  colliders.clear();
  triggers.clear();
  moved.clear();
  marksStale = true;
  holes = false;
  unloading = nullptr;
  // Actions (vehicles) are removed by their owners; whatever is left goes with the world.
  world.reset();
  solver.reset();
  broadphase.reset();
  ghostCallback.reset();
  dispatcher.reset();
  config.reset();
}

Rigidbody* PhysicsWorld::Impl::enabledBodyOf(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
    for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
      if (bodyOf(*rb).registered) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::registerBody(Rigidbody& rb) {
  unloading = nullptr;  // the next scene's objects are arriving
  Rigidbody::Body& b = bodyOf(rb);
  if (!b.registered) {
    b.slot = bodies.size();
    bodies.push_back(&rb);
    b.registered = true;
    addStepped(rb);
  }
  const Transform& t = rb.transform();
  b.body->setWorldTransform(toBt(t.position(), t.rotation()));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.lastPosition = t.position();
  b.lastRotation = t.rotation();
  b.shapeDirty = true;
  b.flagsDirty = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::unregisterBody(Rigidbody& rb) {
  Rigidbody::Body& b = bodyOf(rb);
  if (!b.registered) return;
  // Bodies asleep on this one are held up by nothing once it goes (its colliders, left static,
  // join the world only at the next step, if at all).
  if (b.inWorld) wakeBodiesAround(*b.body, rb);
  b.registered = false;
  removeStepped(rb);
  if (b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.moveNoted) movedParked[b.movedSlot] = nullptr;
  b.moveNoted = false;
  bodies[b.slot] = nullptr;
  holes = true;
  // Its colliders become static ones (or join a body further up) at the next step.
  for (Collider* part : b.parts) {
    handleOf(*part).owner = nullptr;
    handleOf(*part).kind = Collider::Handle::Kind::None;
  }
  b.parts.clear();
  b.compound = std::make_unique<btCompoundShape>();
  b.body->setCollisionShape(b.compound.get());
  for (Collider* t : triggers) {
    auto& in = handleOf(*t).inside;
    in.erase(std::remove_if(in.begin(), in.end(), [&](Collider* o) { return handleOf(*o).owner == &rb; }), in.end());
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::registerCollider(Collider& c) {
  unloading = nullptr;
  Collider::Handle& h = handleOf(c);
  if (!h.registered) {
    h.slot = colliders.size();
    colliders.push_back(&c);
    h.registered = true;
  }
  h.shapeDirty = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::unregisterCollider(Collider& c) {
  Collider::Handle& h = handleOf(c);
  if (!h.registered) return;
  // Bodies asleep on it would hang in the air where it held them. A trigger holds nothing up.
  if (h.inWorld && h.kind == Collider::Handle::Kind::Static) wakeBodiesAround(*h.object, c);
  if (h.inWorld) world->removeCollisionObject(h.object.get());
  h.inWorld = false;
  if (h.kind == Collider::Handle::Kind::Part && h.owner != nullptr) {
    Rigidbody::Body& b = bodyOf(*h.owner);
    if (b.inWorld) wakeBodiesAround(*b.body, c);
    // The compound must not keep pointing at this shape, even for a moment.
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.compound->removeChildShape(h.shape.get());
    b.parts.erase(std::remove(b.parts.begin(), b.parts.end(), &c), b.parts.end());
    b.shapeDirty = true;
  }
  if (h.kind == Collider::Handle::Kind::Trigger) std::erase(triggers, &c);
  h.kind = Collider::Handle::Kind::None;
  h.owner = nullptr;
  h.registered = false;
  h.inside.clear();
  if (h.moved) moved[h.movedSlot] = nullptr;
  h.moved = false;
  colliders[h.slot] = nullptr;
  holes = true;
  // Only triggers hold others in their lists; a level has a handful of them.
  for (Collider* t : triggers) std::erase(handleOf(*t).inside, &c);
  structureDirty = true;
}

void PhysicsWorld::Impl::compact() {
  if (!holes) return;
  holes = false;
  std::erase(bodies, nullptr);
  std::erase(colliders, nullptr);
  for (std::size_t i = 0; i < bodies.size(); ++i) bodyOf(*bodies[i]).slot = i;
  for (std::size_t i = 0; i < colliders.size(); ++i) handleOf(*colliders[i]).slot = i;
}

void PhysicsWorld::Impl::ensureStructure() {
  compact();
  if (!structureDirty || !world) return;
  structureDirty = false;
  marksStale = true;
  using Kind = Collider::Handle::Kind;

  // Old shapes stay alive until every compound that held them has been rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  std::vector<std::pair<Rigidbody*, std::vector<Collider*>>> parts;
  parts.reserve(bodies.size());
  for (Rigidbody* rb : bodies) parts.emplace_back(rb, std::vector<Collider*>{});
  triggers.clear();

  for (Collider* c : colliders) {
    Collider::Handle& h = handleOf(*c);
    const bool rebuilt = h.shapeDirty;
    if (rebuilt) {
      retired.push_back(std::move(h.shape));
      buildShape(*c);
    }
    Rigidbody* owner = c->isTrigger ? nullptr : enabledBodyOf(*c);
    const Kind kind = c->isTrigger ? Kind::Trigger : (owner != nullptr ? Kind::Part : Kind::Static);
    if (kind != h.kind || rebuilt) {
      // A static collider made smaller, a trigger or part of a body may no longer hold up what
      // sleeps on it.
      if (h.inWorld && h.kind == Kind::Static) wakeBodiesAround(*h.object, *c);
      if (h.inWorld) world->removeCollisionObject(h.object.get());
      h.inWorld = false;
      if (h.kind == Kind::Part && h.owner != nullptr) bodyOf(*h.owner).shapeDirty = true;
      h.kind = kind;
      if (kind == Kind::Part) {
        h.object.reset();
      } else {
        if (!h.object ||
            (kind == Kind::Trigger) != (h.object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)) {
          if (kind == Kind::Trigger) {
            h.object = std::make_unique<btPairCachingGhostObject>();
          } else {
            h.object = std::make_unique<btCollisionObject>();
          }
        }
        h.object->setCollisionShape(h.shape.get());
        h.object->setUserPointer(c);
        h.object->setUserIndex(kOwnerCollider);
        if (kind == Kind::Trigger) {
          h.object->setCollisionFlags(h.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
          h.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
          h.object->setFriction(0.8);
          // Asleep: the world leaves its bounds alone until it is moved (updateSingleAabb).
          h.object->forceActivationState(ISLAND_SLEEPING);
        }
        const GameObject& o = c->gameObject();
        h.lastPosition = o.transform().position();
        h.lastRotation = o.transform().rotation();
        h.object->setWorldTransform(objectPose(o) * h.offset);
        world->addCollisionObject(h.object.get(), kind == Kind::Trigger ? kTrigger : kStatic,
                                  kind == Kind::Trigger ? kTriggerMask : kStaticMask);
        h.inWorld = true;
      }
    }
    h.owner = owner;
    // Slots are exact here: compact() ran above.
    if (kind == Kind::Part) parts[bodyOf(*owner).slot].second.push_back(c);
    if (kind == Kind::Trigger && h.inWorld) triggers.push_back(c);
  }

  for (auto& [rb, list] : parts) {
    Rigidbody::Body& b = bodyOf(*rb);
    if (list != b.parts) b.shapeDirty = true;
    if (!b.shapeDirty && !b.flagsDirty && b.inWorld) continue;
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    if (b.shapeDirty) {
      b.parts = std::move(list);
      b.compound = std::make_unique<btCompoundShape>();
      const btTransform bodyInv = objectPose(rb->gameObject()).inverse();
      for (Collider* part : b.parts) {
        b.compound->addChildShape(bodyInv * objectPose(part->gameObject()) * handleOf(*part).offset,
                                  handleOf(*part).shape.get());
      }
      b.body->setCollisionShape(b.compound.get());
      b.shapeDirty = false;
    }
    const bool kinematic = rb->isKinematic();
    int flags = b.body->getCollisionFlags() | BT_DISABLE_WORLD_GRAVITY;
    if (kinematic) {
      b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.body->setMassProps(0, btVector3(0, 0, 0));
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      b.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      const btScalar mass = std::max(rb->mass(), 1e-4F);
      btVector3 inertia(0, 0, 0);
      if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(mass, inertia);
      } else {
        inertia = btVector3(1, 1, 1) * (0.1F * mass);  // a body without a shape turns like a small ball
      }
      b.body->setMassProps(mass, inertia);
      if (b.body->getActivationState() == DISABLE_DEACTIVATION && !b.keepAwake)
        b.body->forceActivationState(ACTIVE_TAG);
      b.body->activate(true);
    }
    if (b.keepAwake) b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->updateInertiaTensor();
    b.body->setDamping(0, 0);  // drag is applied by the world, its own way
    b.body->setUserPointer(rb);
    b.body->setUserIndex(kOwnerBody);
    world->addRigidBody(b.body.get(), kinematic ? kKinematic : kDynamic, kinematic ? kKinematicMask : kDynamicMask);
    b.kinematicInWorld = kinematic;
    b.flagsDirty = false;
    b.inWorld = true;
  }
}

void PhysicsWorld::Impl::syncBody(Rigidbody& rb, const btVector3& g) {
  Rigidbody::Body& b = bodyOf(rb);
  if (!b.inWorld) return;
  const Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  if (b.kinematicInWorld) {
    b.body->setWorldTransform(toBt(p, q));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.lastPosition = p;
    b.lastRotation = q;
    return;
  }
  if (!samePose(p, q, b.lastPosition, b.lastRotation)) {
    // Moved by code (a spawn, a revive): the body goes there, keeping its velocity. What slept on
    // it where it was is held up by nothing now.
    wakeBodiesAround(*b.body, rb);
    b.body->setWorldTransform(toBt(p, q));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->activate(true);
    b.lastPosition = p;
    b.lastRotation = q;
    ++b.teleports;
  }
  b.body->setGravity(rb.useGravity() ? g : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::syncBefore() {
  unloading = nullptr;
  ensureStructure();
  // A reparented object may have moved without a setter, and is not marked up its new chain.
  LiveComponents::refresh();
  if (LiveComponents::generation() != treeSeen) marksStale = true;
  // A parked body moved by code goes back into the step before the walk below, which then sees the
  // move. Parked bodies report their moves through their transforms' marks; when the marks are
  // made anew every one is looked at.
  const auto movedAway = [](Rigidbody* rb) {
    const Rigidbody::Body& b = bodyOf(*rb);
    const Transform& t = rb->transform();
    return b.parked && !samePose(t.position(), t.rotation(), b.lastPosition, b.lastRotation);
  };
  if (marksStale) {
    for (Rigidbody* rb : bodies) {
      if (movedAway(rb)) unparkIsland(*bodyOf(*rb).body);
    }
  }
  for (Rigidbody* rb : movedParked) {
    if (rb == nullptr) continue;
    bodyOf(*rb).moveNoted = false;
    if (movedAway(rb)) unparkIsland(*bodyOf(*rb).body);
  }
  movedParked.clear();
  const btVector3 g = toBt(gravity);
  sortStepped();
  for (Rigidbody* rb : stepped) syncBody(*rb, g);
  if (marksStale) {
    marksStale = false;
    treeSeen = LiveComponents::generation();
    for (Collider* c : moved) {
      if (c != nullptr) handleOf(*c).moved = false;
    }
    moved.clear();
    Transform::newMoveRound();
    for (Collider* c : colliders) {
      if (!handleOf(*c).inWorld) continue;
      // Every mark up the chain: a transform marked in this round has all its ancestors marked.
      for (Transform* t = &c->transform(); t != nullptr && !t->markedForMoves(); t = t->parent()) t->markForMoves();
      follow(*c);
    }
    for (Rigidbody* rb : bodies) {
      if (!bodyOf(*rb).parked) continue;
      for (Transform* t = &rb->transform(); t != nullptr && !t->markedForMoves(); t = t->parent()) t->markForMoves();
    }
    return;
  }
  if (moved.empty()) return;
  // In the order of `colliders`, as a walk over all of them would meet them (each updated bound
  // may add broadphase pairs, and their order is the order the solver sees contacts in).
  std::erase(moved, nullptr);
  std::sort(moved.begin(), moved.end(),
            [](const Collider* a, const Collider* b) { return handleOf(*a).slot < handleOf(*b).slot; });
  for (Collider* c : moved) {
    Collider::Handle& h = handleOf(*c);
    h.moved = false;
    if (h.inWorld) follow(*c);
  }
  moved.clear();
}

void PhysicsWorld::Impl::follow(Collider& c) {
  Collider::Handle& h = handleOf(c);
  const Transform& t = c.transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  if (samePose(p, q, h.lastPosition, h.lastRotation)) return;
  btVector3 oldMin;
  btVector3 oldMax;
  h.object->getCollisionShape()->getAabb(h.object->getWorldTransform(), oldMin, oldMax);
  h.object->setWorldTransform(toBt(p, q) * h.offset);
  world->updateSingleAabb(h.object.get());
  h.lastPosition = p;
  h.lastRotation = q;
  // A body asleep on (or beside) a collider that moved away must wake up and fall.
  btVector3 newMin;
  btVector3 newMax;
  h.object->getCollisionShape()->getAabb(h.object->getWorldTransform(), newMin, newMax);
  oldMin.setMin(newMin);
  oldMax.setMax(newMax);
  wakeBodiesIn(oldMin, oldMax, h.object.get());
}

void PhysicsWorld::Impl::wakeBodiesIn(btVector3 lo, btVector3 hi, const btCollisionObject* except) {
  struct Wake final : btBroadphaseAabbCallback {
    explicit Wake(Impl& w) : world(w) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (body == nullptr || body == except || body->isStaticOrKinematicObject()) return true;
      // Asleep, or about to be: a body whose support went must not be put to sleep where it was.
      const int state = body->getActivationState();
      if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) {
        world.unparkIsland(*body);
        body->activate(true);
      }
      return true;
    }
    Impl& world;
    const btCollisionObject* except = nullptr;
  };
  const btVector3 slack(0.1F, 0.1F, 0.1F);
  Wake wake(*this);
  wake.except = except;
  broadphase->aabbTest(lo - slack, hi + slack, wake);
}

void PhysicsWorld::Impl::wakeBodiesAround(const btCollisionObject& leaving, const Component& owner) {
  if (unloading != nullptr && owner.gameObject().scene() == unloading) return;
  const btBroadphaseProxy* proxy = leaving.getBroadphaseHandle();
  if (proxy != nullptr) wakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax, &leaving);
}

void PhysicsWorld::Impl::noteMoved(Transform& t) {
  // The moved transform is marked, so something it carries is followed; an unmarked child carries
  // nothing followed.
  walk.clear();
  walk.push_back(&t);
  while (!walk.empty()) {
    const GameObject& o = walk.back()->gameObject();
    walk.pop_back();
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (c == nullptr) {
        // A parked body's transform set by code: looked at before the next step.
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
          Rigidbody::Body& b = bodyOf(*rb);
          if (b.parked && !b.moveNoted) {
            b.moveNoted = true;
            b.movedSlot = movedParked.size();
            movedParked.push_back(rb);
          }
        }
        continue;
      }
      Collider::Handle& h = handleOf(*c);
      if (!h.inWorld || h.moved) continue;
      h.moved = true;
      h.movedSlot = moved.size();
      moved.push_back(c);
    }
    for (const auto& child : o.children()) {
      if (child->transform().markedForMoves()) walk.push_back(&child->transform());
    }
  }
}

void PhysicsWorld::Impl::step(float dt) {
  world->stepSimulation(dt, 0, dt);
  lastDt = dt;
  ++steps;
}

// What Bullet's walks leave on a body asleep after every step, which a parked body missed: no
// velocity (cleared each step while it sleeps; nothing but code, which unparks first, sets one), no
// forces, and the motion prediction made from its pose.
namespace {
void settleParked(btRigidBody& b, btScalar dt) {
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  b.predictIntegratedTransform(dt, b.getInterpolationWorldTransform());
}
}  // namespace

void PhysicsWorld::Impl::setOptions(const StepOptions& o) {
  options = o;
  if (world) static_cast<DynamicsWorld&>(*world).setWalks(o.walks);
}

void physics_detail::setStepOptions(const StepOptions& options) {
  worldImpl().setOptions(options);
}

StepOptions physics_detail::stepOptions() {
  return worldImpl().options;
}

void PhysicsWorld::Impl::addStepped(Rigidbody& rb) {
  Rigidbody::Body& b = bodyOf(rb);
  if (b.steppedSlot != static_cast<std::size_t>(-1)) return;
  // A body registered now comes last in `bodies` too, and keeps the list in order.
  if (!stepped.empty() && bodyOf(*stepped.back()).slot > b.slot) steppedSorted = false;
  b.steppedSlot = stepped.size();
  stepped.push_back(&rb);
}

void PhysicsWorld::Impl::removeStepped(Rigidbody& rb) {
  Rigidbody::Body& b = bodyOf(rb);
  const std::size_t i = b.steppedSlot;
  if (i == static_cast<std::size_t>(-1)) return;
  b.steppedSlot = static_cast<std::size_t>(-1);
  stepped[i] = stepped.back();
  stepped.pop_back();
  if (i < stepped.size()) {
    bodyOf(*stepped[i]).steppedSlot = i;
    steppedSorted = false;
  }
}

void PhysicsWorld::Impl::sortStepped() {
  if (steppedSorted) return;
  std::sort(stepped.begin(), stepped.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return bodyOf(*a).slot < bodyOf(*b).slot; });
  for (std::size_t i = 0; i < stepped.size(); ++i) bodyOf(*stepped[i]).steppedSlot = i;
  steppedSorted = true;
}

void PhysicsWorld::Impl::unparkIsland(btRigidBody& body) {
  Rigidbody::Body* first = recordOf(&body);
  if (first == nullptr || !first->parked) return;
  auto& dynamics = static_cast<DynamicsWorld&>(*world);
  first->parked = false;
  island.clear();
  island.push_back(&body);
  while (!island.empty()) {
    btRigidBody* o = island.back();
    island.pop_back();
    Rigidbody::Body& r = *recordOf(o);
    settleParked(*o, lastDt);
    dynamics.unpark(o);
    addStepped(*static_cast<Rigidbody*>(o->getUserPointer()));
    for (btBroadphaseProxy* p : r.partners) {
      Rigidbody::Body* other = recordOf(clientOf(p));
      if (other == nullptr || !other->parked) continue;
      other->parked = false;
      island.push_back(other->body.get());
    }
  }
}

void PhysicsWorld::Impl::forgetParked(btRigidBody& body) {
  Rigidbody::Body* r = recordOf(&body);
  if (r == nullptr || !r->parked) return;
  r->parked = false;
  // Nothing moved it while parked, so it has no velocity nor forces; it is woken when added again.
  if (r->registered) addStepped(*static_cast<Rigidbody*>(body.getUserPointer()));
}

void PhysicsWorld::Impl::parkSleepers() {
  // An island is parked whole, once every body in it sleeps and it overlaps nothing but static
  // colliders, triggers and its own bodies: nothing the step could see can then reach it without a
  // new pair, a wake by code or a move by code, each of which unparks it first.
  // The candidates: bodies found asleep by writeBack.
  if (!options.parking) candidates.clear();
  if (candidates.empty()) return;
  auto& dynamics = static_cast<DynamicsWorld&>(*world);
  std::vector<btRigidBody*> members;
  ++parkRound;
  for (btRigidBody* start : candidates) {
    Rigidbody::Body& s = *recordOf(start);
    if (s.visit == parkRound || s.parked) continue;  // its island was looked at already
    s.visit = parkRound;
    members.clear();
    island.clear();
    island.push_back(start);
    bool parkable = true;
    while (!island.empty()) {
      btRigidBody* o = island.back();
      island.pop_back();
      members.push_back(o);
      for (btBroadphaseProxy* p : recordOf(o)->partners) {
        btCollisionObject* other = clientOf(p);
        Rigidbody::Body* r = recordOf(other);
        if (r == nullptr) continue;  // a static collider or a trigger
        if (other->isStaticOrKinematicObject() || other->getActivationState() != ISLAND_SLEEPING || r->parked) {
          parkable = false;
          continue;
        }
        if (r->visit == parkRound) continue;
        r->visit = parkRound;
        island.push_back(r->body.get());
      }
    }
    if (!parkable) continue;
    for (btRigidBody* o : members) {
      auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
      Rigidbody::Body& r = bodyOf(*rb);
      r.parked = true;
      dynamics.park(o);
      removeStepped(*rb);
      // Its transform reports a move by code, as a static collider's does.
      for (Transform* t = &rb->transform(); t != nullptr && !t->markedForMoves(); t = t->parent()) t->markForMoves();
    }
  }
  candidates.clear();
}

void PhysicsWorld::Impl::writeBack(float dt) {
  sortStepped();
  candidates.clear();
  for (Rigidbody* rb : stepped) {
    Rigidbody::Body& b = bodyOf(*rb);
    if (!b.inWorld || b.kinematicInWorld) continue;
    if (!b.body->isActive()) {
      if (b.body->getActivationState() == ISLAND_SLEEPING) candidates.push_back(b.body.get());
      continue;
    }
    b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0F + std::max(rb->drag(), 0.0F) * dt));
    b.body->setAngularVelocity(b.body->getAngularVelocity() / (1.0F + std::max(rb->angularDrag(), 0.0F) * dt));
    Transform& t = rb->transform();
    const btTransform& w = b.body->getWorldTransform();
    t.setPosition(toGlm(w.getOrigin()));
    t.setRotation(toGlm(w.getRotation()));
    // What the transform reads back now is the mark for noticing a move by code.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
  }
}

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* object, int childIndex) const {
  if (object == nullptr) return nullptr;
  if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kOwnerBody) {
    const auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
    const auto& parts = bodyOf(*rb).parts;
    if (parts.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < parts.size())
      return parts[static_cast<std::size_t>(childIndex)];
    return parts.front();
  }
  return nullptr;
}

void PhysicsWorld::Impl::deliverTriggers() {
  struct Entry {
    std::weak_ptr<Component> trigger;
    std::weak_ptr<Component> other;
  };
  std::vector<Entry> entries;
  btManifoldArray manifolds;
  for (Collider* c : triggers) {
    Collider::Handle& h = handleOf(*c);
    if (h.kind != Collider::Handle::Kind::Trigger || !h.inWorld) continue;
    auto* ghost = static_cast<btPairCachingGhostObject*>(h.object.get());
    std::vector<Collider*> now;
    btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair* pair = world->getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
      if (pair == nullptr || pair->m_algorithm == nullptr) continue;
      manifolds.resize(0);
      pair->m_algorithm->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* mf = manifolds[m];
        const bool ghostFirst = mf->getBody0() == ghost;
        const btCollisionObject* other = ghostFirst ? mf->getBody1() : mf->getBody0();
        for (int p = 0; p < mf->getNumContacts(); ++p) {
          const btManifoldPoint& pt = mf->getContactPoint(p);
          if (pt.getDistance() > 0) continue;
          Collider* oc = colliderOf(other, ghostFirst ? pt.m_index1 : pt.m_index0);
          if (oc != nullptr && oc != c && std::find(now.begin(), now.end(), oc) == now.end()) now.push_back(oc);
        }
      }
    }
    for (Collider* oc : now) {
      if (std::find(h.inside.begin(), h.inside.end(), oc) == h.inside.end()) {
        entries.push_back({c->weak_from_this(), oc->weak_from_this()});
      }
    }
    h.inside = std::move(now);
  }

  // A callback may switch the trigger off (the objective it marked is done): later entries into a
  // trigger that is no longer live are dropped.
  for (const Entry& e : entries) {
    auto trigger = std::static_pointer_cast<Collider>(e.trigger.lock());
    auto other = std::static_pointer_cast<Collider>(e.other.lock());
    if (!trigger || !other || !trigger->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
    const auto triggerSide = trigger->gameObject().components();
    for (const auto& comp : triggerSide) {
      if (comp->isActiveAndEnabled()) comp->onTriggerEnter(*other);
    }
    if (!other->isActiveAndEnabled()) continue;
    const auto otherSide = other->gameObject().components();
    for (const auto& comp : otherSide) {
      if (comp->isActiveAndEnabled()) comp->onTriggerEnter(*trigger);
    }
  }
}

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::instance() {
  static std::shared_ptr<PhysicsWorld> world;
  if (!world) {
    world = std::make_shared<PhysicsWorld>();
    Engine::addModule(world);
  }
  return *world;
}

void PhysicsWorld::fixedStep(float dt) {
  if (dt <= 0.0F) return;
  impl_->syncBefore();
  impl_->step(dt);
  impl_->writeBack(dt);
  impl_->parkSleepers();
  impl_->deliverTriggers();
}

void PhysicsWorld::sceneUnloading(Scene& scene) {
  // The scene's components leave the world one by one as they are disabled and destroyed; their
  // pairs go first, all at once.
  impl_->dropPairsOf(scene);
  impl_->unloading = &scene;
}

void PhysicsWorld::reset() {
  const glm::vec3 g{0.0F, -9.81F, 0.0F};
  impl_->destroyWorld();
  impl_->gravity = g;
  impl_->createWorld();
}

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->gravity = g;
  impl_->world->setGravity(toBt(g));
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                bool hitTriggers) const {
  const float len = glm::length(direction);
  if (len < 1e-6F || maxDistance <= 0.0F) return std::nullopt;
  impl_->ensureStructure();
  const glm::vec3 dir = direction / len;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * maxDistance);
  ClosestHit cb(from, to);
  cb.m_collisionFilterGroup = kDynamic;
  cb.m_collisionFilterMask = kStatic | kDynamic | kKinematic | (hitTriggers ? kTrigger : 0);
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  exactRayTest(*impl_->world, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = toGlm(cb.m_hitNormalWorld.normalized());
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
  hit.collider = impl_->colliderOf(cb.m_collisionObject, cb.childIndex);
  return hit;
}

long long PhysicsWorld::stepCount() const {
  return impl_->steps;
}

std::size_t PhysicsWorld::steppedBodyCount() const {
  std::size_t n = 0;
  for (const Rigidbody* rb : impl_->stepped) n += bodyOf(*rb).inWorld ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::objectCount() const {
  return impl_->world ? static_cast<std::size_t>(impl_->world->getNumCollisionObjects()) : 0U;
}

}  // namespace engine
