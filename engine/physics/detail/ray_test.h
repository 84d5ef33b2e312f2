#pragma once
// Inside the physics module only. Bullet's ray test against convex shapes is iterative and loses
// centimetres on large boxes (a 400 m ground slab), which makes suspension rays jitter. This ray
// test takes Bullet's broadphase and its own slab test for boxes, and Bullet's usual test for every
// other shape, so that wheels stand still on big flat ground.
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

void exactRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result);

}  // namespace engine::physics_detail
