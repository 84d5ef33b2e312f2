#pragma once
// A Collider gives its object a shape in the physics world. Its firm rule: where it is comes from
// its object's transform (scaled by it), and what it belongs to comes from the hierarchy. A
// collider whose object or an ancestor carries an enabled Rigidbody is part of that body; one
// without a body is static; a trigger (isTrigger) is a volume that only reports who enters it:
// once per entering collider, after the world step of a fixed step, as onTriggerEnter(other) on
// every component of the trigger's object (and onTriggerEnter(trigger) on every component of the
// entering collider's object). Triggers notice bodies (dynamic or kinematic), never static colliders
// or other triggers. Changing a field after the collider was enabled takes effect with refresh().
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_material.h"

namespace engine {

namespace physics_detail {
struct PhysicsAccess;
}  // namespace physics_detail

class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Local to the object, before its scale.
  glm::vec3 center{0.0F};
  bool isTrigger = false;
  // What the wheels feel on it (engine/physics/physics_material.h); authored by name.
  const Surface* material = &physics_material::asphalt();

  // The shape as the physics world builds it, in the object's own (unscaled) coordinates.
  struct Shape {
    enum class Kind { Box, Sphere, Cylinder } kind = Kind::Box;
    glm::vec3 center{0.0F};
    glm::vec3 halfExtents{0.5F};  // box; cylinder: (radius, half height, radius)
    float radius = 0.5F;          // sphere
  };
  [[nodiscard]] virtual Shape shape() const = 0;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Rebuilds the shape (and its body's) after a change of center, size, trigger flag or scale.
  void refresh();
  // The body this collider is part of; nullptr for a static collider or a trigger without one.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;

  // The physics world's record of this collider (defined inside the physics module).
  struct Handle;

 private:
  friend struct physics_detail::PhysicsAccess;
  std::unique_ptr<Handle> handle_;
};

}  // namespace engine
