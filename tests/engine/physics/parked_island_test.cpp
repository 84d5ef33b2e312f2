// Bodies asleep in an island that touches nothing awake are set aside by the world (parked): its
// step no longer visits them. Whatever reaches such an island must put it back and wake it as
// before: an awake body driving into it, a kinematic body pushing it, code giving it an impulse or
// a velocity or moving it, its support taken away. Removing parked bodies, or the whole scene, must
// leave the world sound.
#include <algorithm>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/detail/step_options.h"
#include "physics_fixture.h"

using physics_test::PhysicsTest;

namespace {

using engine::physics_detail::Walks;

class ParkedIslandTest : public PhysicsTest {
 protected:
  // The world's shortcuts: parking islands, and reaching pairs and manifolds through the objects
  // stepped (Reached) rather than by Bullet's walks over all of them.
  static void shortcuts(bool parking, Walks walks) { engine::physics_detail::setStepOptions({parking, walks}); }
  void TearDown() override {
    shortcuts(true, Walks::Cheaper);
    PhysicsTest::TearDown();
  }

  // Loads the scene, lets everything fall asleep, and checks the world parked the three bodies.
  void loadAndSettle() {
    // From a fresh world: Bullet's broadphase keeps state from one scene to the next (its proxies'
    // numbers, its trees), which is enough to change the last bits of a run.
    loadSceneText(R"({"objects": []})");
    world().reset();
    loadSceneText(kScene);
    steps(300);
    ASSERT_TRUE(body("Crate").isSleeping());
    ASSERT_TRUE(body("Box").isSleeping());
    ASSERT_TRUE(body("Ball").isSleeping());
    if (engine::physics_detail::stepOptions().parking) {
      ASSERT_EQ(world().steppedBodyCount(), 1U) << "only the kinematic pusher is stepped";
    }
  }

  // Where every body ended, to the last bit.
  static std::vector<glm::vec3> poses() {
    std::vector<glm::vec3> out;
    for (const char* name : {"Crate", "Box", "Ball", "Pusher", "Crate2", "Box2"}) {
      if (const engine::GameObject* o = engine::GameObject::find(name)) {
        out.push_back(o->transform().position());
        const glm::quat q = o->transform().rotation();
        out.emplace_back(q.x, q.y, q.z);
      }
    }
    return out;
  }

  // A crate on the ground and a box on the crate (the box under an empty parent), a ball 8 m to one
  // side, a kinematic pusher 8 m to the other, and a second stack 4 m behind that nothing reaches
  // (listed between the first one's bodies, so its pairs and manifolds lie among theirs).
  static constexpr const char* kScene = R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "c", "name": "Crate", "transform": {"position": [0, 0.5, 0]},
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
    {"id": "c2", "name": "Crate2", "transform": {"position": [0, 0.5, -4]},
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
    {"id": "h", "name": "Holder", "children": [
      {"id": "b", "name": "Box", "transform": {"position": [0, 1.5, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]},
    {"id": "b2", "name": "Box2", "transform": {"position": [0, 1.5, -4]},
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
    {"id": "l", "name": "Ball", "transform": {"position": [-8, 0.5, 0]},
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]},
    {"id": "p", "name": "Pusher", "transform": {"position": [8, 0.6, 0]},
     "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]}
  ]})";
};

TEST_F(ParkedIslandTest, WhatReachesAParkedStackWakesIt) {
  using engine::GameObject;
  struct Case {
    const char* how;
    std::function<void()> act;           // once, after the stack was parked
    std::function<void()> eachStep;      // before every step after that, if set
    bool boxFalls = false;               // the box must end on the ground, not on the crate
  };
  const Case cases[] = {
      {"an awake body driving into it", [] { body("Ball").setVelocity({12, 0, 0}); }, nullptr},
      {"a kinematic body pushing it", nullptr,
       [] {
         engine::Transform& t = object("Pusher").transform();
         t.setPosition(t.position() - glm::vec3(0.1F, 0.0F, 0.0F));
       }},
      {"an impulse", [] { body("Box").addForce({6, 0, 0}, engine::ForceMode::Impulse); }, nullptr},
      {"a velocity set", [] { body("Crate").setVelocity({0, 0, 6}); }, nullptr},
      {"an angular velocity set", [] { body("Box").setAngularVelocity({0, 0, 12}); }, nullptr},
      // A transform moved by code moves only it: the body must go there too (the box loses the
      // crate under it, or is carried off it).
      {"its transform moved by code", [] { object("Crate").transform().setPosition({0, 0.5F, 3}); }, nullptr, true},
      {"teleported", [] { body("Crate").teleport({0, 0.5F, 3}, glm::quat(1, 0, 0, 0)); }, nullptr, true},
      {"its parent moved by code", [] { object("Holder").transform().setPosition({0, 0, 3}); }, nullptr, true},
      {"its support destroyed", [] { GameObject::destroy(&object("Crate")); }, nullptr, true},
      {"its support's collider disabled", [] { object("Crate").getComponent<engine::Collider>()->setEnabled(false); },
       nullptr, true},
  };
  const auto run = [](const Case& c) {
    if (c.act) c.act();
    for (int i = 0; i < 120; ++i) {
      if (c.eachStep) c.eachStep();
      steps(1);
    }
  };
  for (const Case& c : cases) {
    // What Bullet alone does, without any of the world's shortcuts: the parked world must end
    // exactly there, and so must the world that reaches pairs through the bodies it steps.
    shortcuts(false, Walks::Bullet);
    loadAndSettle();
    run(c);
    const std::vector<glm::vec3> expected = poses();
    shortcuts(false, Walks::Reached);
    loadAndSettle();
    run(c);
    EXPECT_EQ(poses(), expected) << c.how << ": pairs reached through the stepped bodies";

    shortcuts(true, Walks::Reached);
    loadAndSettle();
    const glm::vec3 crateAt = object("Crate").transform().position();
    const glm::vec3 boxAt = object("Box").transform().position();
    run(c);
    EXPECT_EQ(poses(), expected) << c.how << ": parked";
    float moved = glm::length(object("Box").transform().position() - boxAt);
    if (const GameObject* crate = GameObject::find("Crate"))
      moved = std::max(moved, glm::length(crate->transform().position() - crateAt));
    EXPECT_GT(moved, 0.5F) << c.how << ": the stack woke and moved";
    if (c.boxFalls) {
      EXPECT_LT(object("Box").transform().position().y, 1.0F) << c.how << ": the box fell";
    }
    EXPECT_GT(object("Box").transform().position().y, 0.3F) << c.how << ": resting on the ground, not through it";
  }
}

TEST_F(ParkedIslandTest, ParkedBodiesRemovedLeaveTheWorldSound) {
  using engine::GameObject;
  struct Case {
    const char* how;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the top body destroyed", [] { GameObject::destroy(&object("Box")); }},
      {"the top body destroyed at once", [] { GameObject::destroyImmediate(&object("Box")); }},
      {"the top body disabled", [] { body("Box").setEnabled(false); }},
      {"the top body's object deactivated", [] { object("Holder").setActive(false); }},
  };
  for (const Case& c : cases) {
    loadAndSettle();
    c.act();
    steps(60);
    EXPECT_NEAR(object("Crate").transform().position().y, 0.5F, 0.02F) << c.how << ": what was under it stays";
    // The ball driven through where the box was still meets the crate.
    body("Ball").setVelocity({12, 0, 0});
    steps(60);
    EXPECT_GT(object("Crate").transform().position().x, 0.5F) << c.how << ": the ball hit the crate";
    EXPECT_LT(object("Ball").transform().position().x, object("Crate").transform().position().x) << c.how;
  }
}

TEST_F(ParkedIslandTest, ASceneWithParkedIslandsUnloadsAndLoadsAgain) {
  loadAndSettle();
  loadSceneText(R"({"objects": []})");
  steps(5);
  EXPECT_EQ(world().steppedBodyCount(), 0U);
  EXPECT_EQ(world().objectCount(), 0U);
  // The same scene again parks and wakes as the first time.
  loadAndSettle();
  body("Box").addForce({6, 0, 0}, engine::ForceMode::Impulse);
  steps(120);
  EXPECT_LT(object("Box").transform().position().y, 1.0F) << "slid off the crate";
  EXPECT_GT(object("Box").transform().position().y, 0.3F);
}

}  // namespace
