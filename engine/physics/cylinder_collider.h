#pragma once
// An upright cylinder (along the object's Y) of `radius` and `height` about `center`; with the
// defaults it fits the unit cylinder mesh of a MeshRenderer on the same object.
#include "engine/physics/collider.h"

namespace engine {

class CylinderCollider : public Collider {
  DRIVETIME_COMPONENT_TYPE(CylinderCollider)

 public:
  float radius = 0.5F;
  float height = 1.0F;

  void fields(Fields& f) override;
  [[nodiscard]] Shape shape() const override;
};

}  // namespace engine
