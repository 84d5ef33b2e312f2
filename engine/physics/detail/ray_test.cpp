#include "engine/physics/detail/ray_test.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::physics_detail {

namespace {

struct BroadphaseRay : btBroadphaseRayCallback {
  BroadphaseRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r) : result(r) {
    fromT.setIdentity();
    toT.setIdentity();
    fromT.setOrigin(f);
    toT.setOrigin(t);
    btVector3 dir = t - f;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1U : 0U;
    }
    m_lambda_max = dir.dot(t - f);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& xf = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const auto* box = static_cast<const btBoxShape*>(shape);
      const btVector3 half = box->getHalfExtentsWithMargin();
      const btTransform inv = xf.inverse();
      const btVector3 lf = inv(fromT.getOrigin());
      const btVector3 lt = inv(toT.getOrigin());
      btScalar param = result.m_closestHitFraction;
      btVector3 n(0, 0, 0);
      if (btRayAabb(lf, lt, -half, half, param, n) && param < result.m_closestHitFraction) {
        const btVector3 r = lt - lf;
        btVector3 local(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
          if (n[i] != btScalar(0)) local[i] = r[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        // A ray that starts inside the box meets it at once, pushed back the way it came.
        if (local.fuzzyZero()) local = -r.normalized();
        btCollisionWorld::LocalRayResult hit(object, nullptr, xf.getBasis() * local, param);
        result.addSingleResult(hit, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(fromT, toT, object, shape, xf, result);
    return true;
  }

  btTransform fromT;
  btTransform toT;
  btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void exactRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result) {
  BroadphaseRay ray(from, to, result);
  world.getBroadphase()->rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace engine::physics_detail
