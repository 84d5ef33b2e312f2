#include "engine/physics/box_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::fields(Fields& f) {
  Collider::fields(f);
  f("size", size);
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.center = center;
  s.halfExtents = size * 0.5F;
  return s;
}

}  // namespace engine
