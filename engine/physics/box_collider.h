#pragma once
// A box of `size` (before the object's scale) about `center`: with the defaults it fits the unit
// box mesh of a MeshRenderer on the same object.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  DRIVETIME_COMPONENT_TYPE(BoxCollider)

 public:
  glm::vec3 size{1.0F};

  void fields(Fields& f) override;
  [[nodiscard]] Shape shape() const override;
};

}  // namespace engine
