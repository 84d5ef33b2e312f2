#pragma once
// A Rigidbody makes its object move under the physics world, with the colliders on the object and
// on its children (those without a body of their own) as one compound shape. Its firm rule: a
// dynamic body's position comes from physics, a kinematic body's from its transform. After every
// world step a dynamic body writes its pose into the transform; before every step a kinematic body
// takes its pose from the transform. Moving a dynamic body's transform by code (a spawn, a revive)
// is noticed before the next step and moves the body there, keeping its velocity; teleport() moves
// it and stops it. Everything happens in fixed steps, so nothing moves while the time scale is 0.
//
// Drag is this engine's own: each fixed step the velocity is multiplied by 1 / (1 + drag * dt), so
// drag 5 brakes hard and 0.05 barely. angularDrag does the same to the angular velocity.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

namespace physics_detail {
struct PhysicsAccess;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // newtons, over this fixed step
  Acceleration,    // metres a second squared over this fixed step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres a second, at once, whatever the mass
};

class Rigidbody : public Component {
  DRIVETIME_COMPONENT_TYPE(Rigidbody)

 public:
  Rigidbody();
  ~Rigidbody() override;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  [[nodiscard]] float mass() const { return mass_; }
  void setMass(float kg);
  [[nodiscard]] float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag; }
  [[nodiscard]] float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag; }
  [[nodiscard]] bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  [[nodiscard]] bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);

  // World space, metres a second; radians a second.
  [[nodiscard]] glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  [[nodiscard]] glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);

  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Puts the body (and its transform) at a pose at once and stops it.
  void teleport(const glm::vec3& position, const glm::quat& rotation);
  // How many times the body was moved by teleport or by code; a vehicle resets its wheels on a change.
  [[nodiscard]] unsigned teleportCount() const;
  // Asleep: at rest long enough that the world stopped moving it, until something touches it.
  [[nodiscard]] bool isSleeping() const;

  // The physics world's body (defined inside the physics module).
  struct Body;

 private:
  friend struct physics_detail::PhysicsAccess;
  // Before code changes the body's motion: a body set aside asleep goes back into the step first.
  void unpark();
  float mass_ = 1.0F;
  float drag_ = 0.0F;
  float angularDrag_ = 0.05F;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  std::unique_ptr<Body> body_;
};

}  // namespace engine
