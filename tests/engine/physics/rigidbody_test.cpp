#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "physics_fixture.h"

using engine::ForceMode;
using engine::Time;
using physics_test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

// A body floating without gravity, a ground slab and a kinematic platform.
constexpr const char* kScene = R"({"objects": [
  {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [100, 1, 100]},
   "components": [{"type": "BoxCollider"}]},
  {"id": "f", "name": "Float", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]},
  {"id": "b", "name": "Ball", "transform": {"position": [20, 5, 0]},
   "components": [{"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.5}]},
  {"id": "k", "name": "Platform", "transform": {"position": [-20, 3, 0], "scale": [4, 0.5, 4]},
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"id": "r", "name": "Rider", "transform": {"position": [-20, 4, 0]},
   "components": [{"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
]})";

struct DragCase {
  float drag;
  float minFactor;  // of the velocity left after one second
  float maxFactor;
};

TEST_F(RigidbodyTest, DragDividesVelocityEachFixedStep) {
  for (const DragCase& c : {DragCase{5.0F, 0.0F, 0.02F}, DragCase{0.05F, 0.94F, 0.96F}, DragCase{0.0F, 1.0F, 1.0F}}) {
    SCOPED_TRACE(c.drag);
    loadSceneText(kScene);
    auto& f = body("Float");
    f.setDrag(c.drag);
    f.setVelocity({10.0F, 0.0F, 0.0F});
    const long long before = world().stepCount();
    steps(50);
    const auto n = static_cast<double>(world().stepCount() - before);
    EXPECT_EQ(n, 50);
    const double expected = 10.0 / std::pow(1.0 + c.drag * Time::fixedDeltaTime(), n);
    EXPECT_NEAR(f.velocity().x, expected, 1e-3);
    EXPECT_GE(f.velocity().x / 10.0F, c.minFactor - 1e-4F);
    EXPECT_LE(f.velocity().x / 10.0F, c.maxFactor + 1e-4F);
    // Moved by the integrated velocity, and the transform shows it.
    EXPECT_GT(object("Float").transform().position().x, 0.0F);
  }
}

TEST_F(RigidbodyTest, BodyFallsUnderGravityAndRestsOnStaticGround) {
  loadSceneText(kScene);
  steps(25);  // half a second: about 1.2 m of free fall
  EXPECT_NEAR(object("Ball").transform().position().y, 5.0F - 0.5F * 9.81F * 0.25F, 0.15F);
  steps(250);
  EXPECT_NEAR(object("Ball").transform().position().y, 0.5F, 0.05F);
  EXPECT_NEAR(body("Ball").velocity().y, 0.0F, 0.05F);
}

struct ForceCase {
  ForceMode mode;
  float perUnitMass;  // expected velocity change of the 2 kg body per unit of force
};

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
  // 2 kg body, one fixed step of 0.02 s.
  for (const ForceCase& c : {ForceCase{ForceMode::Force, 0.02F / 2.0F}, ForceCase{ForceMode::Acceleration, 0.02F},
                             ForceCase{ForceMode::Impulse, 1.0F / 2.0F}, ForceCase{ForceMode::VelocityChange, 1.0F}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    loadSceneText(kScene);
    steps(1);
    auto& f = body("Float");
    f.addForce({0.0F, 0.0F, 10.0F}, c.mode);
    steps(1);
    EXPECT_NEAR(f.velocity().z, 10.0F * c.perUnitMass, 1e-4F);
    // Forces and accelerations last one step only.
    steps(3);
    EXPECT_NEAR(f.velocity().z, 10.0F * c.perUnitMass, 1e-4F);
  }
}

TEST_F(RigidbodyTest, AccelerationIgnoresMass) {
  loadSceneText(kScene);
  steps(1);
  auto& light = body("Float");
  auto& heavy = body("Rider");
  heavy.setUseGravity(false);
  heavy.setMass(500.0F);
  steps(1);
  light.addForce({3.0F, 0.0F, 0.0F}, ForceMode::Acceleration);
  heavy.addForce({3.0F, 0.0F, 0.0F}, ForceMode::Acceleration);
  steps(1);
  EXPECT_NEAR(light.velocity().x, 3.0F * 0.02F, 1e-4F);
  EXPECT_NEAR(heavy.velocity().x, 3.0F * 0.02F, 1e-4F);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
  loadSceneText(kScene);
  steps(100);
  auto& platform = object("Platform");
  EXPECT_FLOAT_EQ(platform.transform().position().y, 3.0F) << "no gravity on a kinematic body";
  EXPECT_NEAR(object("Rider").transform().position().y, 3.75F, 0.05F) << "the rider rests on the platform";
  EXPECT_TRUE(body("Platform").isKinematic());
  // Lowering the platform by code: the rider comes down with it.
  platform.transform().setPosition({-20.0F, 1.0F, 0.0F});
  steps(100);
  EXPECT_NEAR(object("Rider").transform().position().y, 1.75F, 0.05F);
  // Kinematic off: it falls to the ground like any body.
  body("Platform").setKinematic(false);
  steps(150);
  EXPECT_NEAR(platform.transform().position().y, 0.25F, 0.05F);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
  loadSceneText(kScene);
  steps(5);
  auto& f = body("Float");
  f.setVelocity({1.0F, 0.0F, 0.0F});
  const unsigned moves = f.teleportCount();
  object("Float").transform().setPosition({5.0F, 20.0F, 5.0F});
  steps(1);
  EXPECT_NEAR(object("Float").transform().position().x, 5.02F, 1e-3F) << "moved there, velocity kept";
  EXPECT_NEAR(object("Float").transform().position().y, 20.0F, 1e-3F);
  EXPECT_EQ(f.teleportCount(), moves + 1);

  f.teleport({1.0F, 2.0F, 3.0F}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(f.velocity(), glm::vec3(0.0F)) << "a teleport stops the body";
  steps(1);
  EXPECT_NEAR(glm::distance(object("Float").transform().position(), glm::vec3(1, 2, 3)), 0.0F, 1e-4F);
}

TEST_F(RigidbodyTest, NothingMovesWhileTimeStandsStill) {
  loadSceneText(kScene);
  steps(2);
  body("Float").setVelocity({4.0F, 0.0F, 0.0F});
  const glm::vec3 ball = object("Ball").transform().position();
  const glm::vec3 floating = object("Float").transform().position();
  const long long count = world().stepCount();
  Time::setTimeScale(0.0F);
  frames(120);
  EXPECT_EQ(world().stepCount(), count);
  EXPECT_EQ(object("Ball").transform().position(), ball);
  EXPECT_EQ(object("Float").transform().position(), floating);
  Time::setTimeScale(1.0F);
  steps(1);
  EXPECT_GT(object("Float").transform().position().x, floating.x);
}

TEST_F(RigidbodyTest, ChildCollidersJoinTheirParentsBody) {
  loadSceneText(R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [50, 1, 50]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "p", "name": "Cart", "transform": {"position": [0, 3, 0]},
     "components": [{"type": "Rigidbody", "mass": 10}],
     "children": [{"id": "c", "name": "Base", "transform": {"position": [0, -1, 0]},
                   "components": [{"type": "CylinderCollider", "radius": 2, "height": 0.4}]}]}
  ]})");
  steps(150);
  // The wide cylinder under the parent holds the parent up: 1 m above its 0.2 m half height.
  EXPECT_NEAR(object("Cart").transform().position().y, 1.2F, 0.05F);
  EXPECT_NEAR(object("Base").transform().position().y, 0.2F, 0.05F);
  auto* base = object("Base").getComponent<engine::Collider>();
  EXPECT_EQ(base->attachedRigidbody(), &body("Cart"));
}

TEST_F(RigidbodyTest, StaticColliderMovedByCodeIsSolidWhereItNowIs) {
  loadSceneText(R"({"objects": [
    {"id": "s", "name": "Shelf", "transform": {"position": [0, 5, 0], "scale": [2, 0.2, 2]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "b", "name": "Ball", "transform": {"position": [0, 6, 0]},
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}]}
  ]})");
  steps(300);  // long enough for the ball to fall asleep
  EXPECT_NEAR(object("Ball").transform().position().y, 5.4F, 0.05F) << "resting on the shelf";
  object("Shelf").transform().setPosition({0.0F, 2.0F, 0.0F});
  steps(100);
  EXPECT_NEAR(object("Ball").transform().position().y, 2.4F, 0.05F) << "fell onto the shelf where it went";
  EXPECT_TRUE(world().raycast({0.0F, 1.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 10.0F).has_value());
}

TEST_F(RigidbodyTest, RaycastFindsTheNearestSolidCollider) {
  loadSceneText(kScene);
  steps(1);
  auto hit = world().raycast({0.0F, 50.0F, 0.0F}, {0.0F, -1.0F, 0.0F}, 100.0F);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &object("Float"));
  EXPECT_NEAR(hit->distance, 39.5F, 0.05F);
  hit = world().raycast({30.0F, 50.0F, 0.0F}, {0.0F, -1.0F, 0.0F}, 100.0F);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &object("Ground"));
  EXPECT_NEAR(hit->point.y, 0.0F, 1e-3F);
  EXPECT_FALSE(world().raycast({30.0F, 50.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 100.0F).has_value());
}

TEST_F(RigidbodyTest, UnloadingTheSceneEmptiesTheWorld) {
  loadSceneText(kScene);
  steps(1);
  EXPECT_EQ(world().objectCount(), 5U);
  loadSceneText(R"({"objects": []})", "Empty");
  steps(1);
  EXPECT_EQ(world().objectCount(), 0U);
}

}  // namespace
