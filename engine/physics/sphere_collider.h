#pragma once
// A sphere of `radius` (before the object's scale; the largest scale axis scales it) about `center`.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  DRIVETIME_COMPONENT_TYPE(SphereCollider)

 public:
  float radius = 0.5F;

  void fields(Fields& f) override;
  [[nodiscard]] Shape shape() const override;
};

}  // namespace engine
