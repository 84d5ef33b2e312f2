#include "engine/physics/sphere_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius);
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  s.halfExtents = glm::vec3(radius);
  return s;
}

}  // namespace engine
