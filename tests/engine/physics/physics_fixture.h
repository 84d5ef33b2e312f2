#pragma once
// Scenes for physics tests, built from a few lines of JSON, with gravity and the world fresh.
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_test.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
 protected:
  static engine::PhysicsWorld& world() { return engine::PhysicsWorld::instance(); }
  static engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = engine::GameObject::find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static engine::Rigidbody& body(const std::string& name) { return *object(name).getComponent<engine::Rigidbody>(); }
  // Runs whole fixed steps: 0.02 s frames, one fixed step each.
  static void steps(int n) { frames(n, engine::Time::fixedDeltaTime()); }
};

}  // namespace physics_test
