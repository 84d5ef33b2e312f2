#include "engine/physics/cylinder_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(CylinderCollider)

void CylinderCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius);
  f("height", height);
}

Collider::Shape CylinderCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Cylinder;
  s.center = center;
  s.halfExtents = glm::vec3(radius, height * 0.5F, radius);
  s.radius = radius;
  return s;
}

}  // namespace engine
