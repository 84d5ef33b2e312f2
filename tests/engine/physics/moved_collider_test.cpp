// Static colliders are read only when a transform reports a move (their own or an ancestor's), so
// every way an object can come to stand elsewhere must reach the physics world before the next step.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"

using physics_test::PhysicsTest;

namespace {

class MovedColliderTest : public PhysicsTest {
 protected:
  // Where the shelf's object stands now, the world's collider must be: a ray straight down onto
  // it meets its top face (0.1 above its centre).
  void expectShelfWhereItsObjectIs(const std::string& how) {
    const glm::vec3 p = object("Shelf").transform().position();
    auto hit = world().raycast({p.x, 50.0F, p.z}, {0.0F, -1.0F, 0.0F}, 100.0F);
    ASSERT_TRUE(hit.has_value()) << how;
    EXPECT_EQ(&hit->collider->gameObject(), &object("Shelf")) << how;
    EXPECT_NEAR(hit->point.y, p.y + 0.1F, 1e-3F) << how;
  }
};

// A shelf two levels down a rig, and another root it can be moved under.
constexpr const char* kRig = R"({"objects": [
  {"id": "r", "name": "Rig", "children": [
    {"id": "a", "name": "Arm", "children": [
      {"id": "s", "name": "Shelf", "transform": {"position": [3, 5, 0], "scale": [2, 0.2, 2]},
       "components": [{"type": "BoxCollider"}]}]}]},
  {"id": "o", "name": "Other", "transform": {"position": [30, 0, 0]}},
  {"id": "p", "name": "Post", "transform": {"position": [-20, 1, 0]}, "components": [{"type": "BoxCollider"}]}
]})";

TEST_F(MovedColliderTest, AStaticColliderFollowsEveryWayItsObjectMoves) {
  using engine::GameObject;
  struct Case {
    const char* how;
    std::function<void()> move;
    bool stepBetween = false;  // a step after the first part, before `then`
    std::function<void()> then = [] {};
  };
  const Case cases[] = {
      {"its own position", [] { object("Shelf").transform().setPosition({0, 2, 0}); }},
      {"its parent", [] { object("Arm").transform().setLocalPosition({5, 0, 0}); }},
      {"its parent turning",
       [] { object("Arm").transform().setLocalRotation(engine::Transform::fromEuler({0, -60, 0})); }},
      {"its parent pointed elsewhere", [] { object("Arm").transform().lookAt({-10, 0, 10}); }},
      {"its grandparent turning", [] { object("Rig").transform().rotate({0, 90, 0}); }},
      {"its grandparent's scale", [] { object("Rig").transform().setLocalScale({2, 2, 2}); }},
      {"moved twice in one step",
       [] {
         object("Shelf").transform().translate({0, -1, 0});
         object("Rig").transform().setPosition({0, 0, 8});
       }},
      {"a new parent, placement kept local",
       [] { object("Shelf").transform().setParent(&object("Other").transform(), false); }},
      {"a new parent that moves later", [] { object("Shelf").transform().setParent(&object("Other").transform()); },
       true, [] { object("Other").transform().setPosition({30, 0, 10}); }},
      {"a new parent that moves at once",
       [] {
         object("Shelf").transform().setParent(&object("Other").transform());
         object("Other").transform().setPosition({30, 0, 10});
       }},
      {"switched off, moved, switched on",
       [] {
         object("Shelf").getComponent<engine::Collider>()->setEnabled(false);
         object("Shelf").transform().setPosition({-8, 3, 0});
       },
       true, [] { object("Shelf").getComponent<engine::Collider>()->setEnabled(true); }},
      {"moved while a sibling collider is destroyed",
       [] {
         object("Shelf").transform().setPosition({0, 2, 0});
         GameObject::destroy(&object("Post"));
       }},
  };
  for (const Case& c : cases) {
    loadSceneText(kRig);
    steps(2);
    expectShelfWhereItsObjectIs(std::string(c.how) + " (before)");
    c.move();
    if (c.stepBetween) steps(1);
    c.then();
    steps(1);
    expectShelfWhereItsObjectIs(c.how);
    // And again later, with nothing moving.
    steps(3);
    expectShelfWhereItsObjectIs(std::string(c.how) + " (later)");
  }
}

TEST_F(MovedColliderTest, AColliderDestroyedAfterItsMoveLeavesTheOthersMoving) {
  loadSceneText(kRig);
  steps(2);
  // Both report a move; one is gone before the step that would read it.
  object("Post").transform().setPosition({-20, 4, 0});
  object("Shelf").transform().setPosition({0, 2, 0});
  engine::GameObject::destroyImmediate(&object("Post"));
  steps(1);
  expectShelfWhereItsObjectIs("the one left");
  EXPECT_FALSE(world().raycast({-20, 50, 0}, {0, -1, 0}, 100.0F).has_value());
}

TEST_F(MovedColliderTest, ABodyFallsPastAStaticColliderRemovedBeneathIt) {
  // The removed collider's place in the world is taken by the last object added; the bodies keep
  // falling and landing as before.
  loadSceneText(R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "s", "name": "Shelf", "transform": {"position": [0, 5, 0], "scale": [2, 0.2, 2]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "b", "name": "Ball", "transform": {"position": [0, 9, 0]},
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}]},
    {"id": "c", "name": "Cube", "transform": {"position": [6, 9, 0]},
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}
  ]})");
  steps(5);
  engine::GameObject::destroyImmediate(&object("Shelf"));
  steps(150);
  EXPECT_NEAR(object("Ball").transform().position().y, 0.3F, 0.05F);
  EXPECT_NEAR(object("Cube").transform().position().y, 0.5F, 0.05F);
}

TEST_F(MovedColliderTest, AFieldOfThousandsOfStaticCollidersStaysSolidMovableAndRemovable) {
  // Enough to come to rest as one large batch (the physics world sorts those in its own way), with
  // nothing else in the world at first, and then with a ball dropped onto them.
  std::string scene = R"({"objects": [
    {"id": "b", "name": "Ball", "transform": {"position": [80, 3, 80]},
     "components": [{"type": "Rigidbody", "enabled": false}, {"type": "SphereCollider", "radius": 0.3, "enabled": false}]})";
  constexpr int kSide = 40;
  for (int i = 0; i < kSide * kSide; ++i) {
    scene += R"(, {"id": "t)" + std::to_string(i) + R"(", "name": "Tile)" + std::to_string(i) +
             R"(", "transform": {"position": [)" + std::to_string((i % kSide) * 4) + ", 0, " +
             std::to_string((i / kSide) * 4) + R"(]}, "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]})";
  }
  loadSceneText(scene + "]}");
  steps(3);
  object("Ball").getComponent<engine::Rigidbody>()->setEnabled(true);
  object("Ball").getComponent<engine::Collider>()->setEnabled(true);
  steps(100);
  EXPECT_NEAR(object("Ball").transform().position().y, 0.8F, 0.05F) << "resting on the tile beneath it";
  const auto downAt = [this](float x, float z) { return world().raycast({x, 50.0F, z}, {0.0F, -1.0F, 0.0F}, 100.0F); };
  for (const int tile : {0, 777, kSide * kSide - 1}) {
    const auto hit = downAt(static_cast<float>((tile % kSide) * 4), static_cast<float>((tile / kSide) * 4));
    ASSERT_TRUE(hit.has_value()) << tile;
    EXPECT_EQ(hit->collider->gameObject().name(), "Tile" + std::to_string(tile));
  }
  // One moved by code, one removed, the tile under the ball taken away.
  object("Tile5").transform().setPosition({-30, 0, -30});
  engine::GameObject::destroyImmediate(&object("Tile6"));
  engine::GameObject::destroyImmediate(&object("Tile" + std::to_string(20 * kSide + 20)));
  steps(40);
  EXPECT_TRUE(downAt(-30, -30).has_value());
  EXPECT_FALSE(downAt(20, 0).has_value());
  EXPECT_FALSE(downAt(24, 0).has_value());
  EXPECT_LT(object("Ball").transform().position().y, -1.0F) << "fell through the hole";
}

}  // namespace
