#pragma once
// The physics world: one rigid-body world for every loaded scene, stepped once per engine fixed
// step with exactly that step's length (the engine owns the accumulator, so no fixed step and no
// motion happens while the time scale is 0). A fixed step of the world, after the components'
// fixedUpdate: bodies and colliders moved by code are brought in line, forces and drag are applied,
// the world advances one step, dynamic bodies write their poses, and trigger entries are delivered.
// It joins the engine as a module the first time anything asks for it.
#include <cstddef>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {

namespace physics_detail {
struct PhysicsAccess;
}  // namespace physics_detail

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0F};
  glm::vec3 normal{0.0F};
  float distance = 0.0F;
  Collider* collider = nullptr;
};

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world, registered with the engine on first use.
  static PhysicsWorld& instance();

  void fixedStep(float dt) override;
  void sceneUnloading(Scene& scene) override;
  void reset() override;

  [[nodiscard]] glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // The nearest solid collider along a ray (triggers are ignored unless asked for).
  [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, bool hitTriggers = false) const;

  [[nodiscard]] long long stepCount() const;
  // Collision objects in the world: bodies, static colliders and triggers.
  [[nodiscard]] std::size_t objectCount() const;
  // Bodies in the world that each step works on: all but those asleep in an island that touches
  // nothing awake, which the world sets aside until something reaches it (a body driving into it,
  // a kinematic body, a wake, force, velocity or move by code, its support taken away).
  [[nodiscard]] std::size_t steppedBodyCount() const;

  // The world's inside (defined inside the physics module).
  struct Impl;

 private:
  friend struct physics_detail::PhysicsAccess;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
