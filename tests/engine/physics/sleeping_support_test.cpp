// A sleeping body does not notice by itself that what it rests on has gone: whatever takes a
// collider out of the world, or moves it by code, must wake the bodies asleep on it.
#include <functional>

#include <gtest/gtest.h>

#include "physics_fixture.h"

using physics_test::PhysicsTest;

namespace {

class SleepingSupportTest : public PhysicsTest {};

// A crate on a floor on a stand, a box on the crate, all far above a ground slab.
constexpr const char* kStack = R"({"objects": [
  {"id": "g", "name": "Ground", "transform": {"position": [0, -5.5, 0], "scale": [40, 1, 40]},
   "components": [{"type": "BoxCollider"}]},
  {"id": "s", "name": "Stand", "children": [
    {"id": "f", "name": "Floor", "transform": {"scale": [4, 1, 4]}, "components": [{"type": "BoxCollider"}]}]},
  {"id": "c", "name": "Crate", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
  {"id": "b", "name": "Box", "transform": {"position": [0, 2, 0]},
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}
]})";

TEST_F(SleepingSupportTest, BodiesAsleepOnWhatLeavesTheWorldFall) {
  using engine::GameObject;
  struct Case {
    const char* how;
    std::function<void()> act;
    float boxBelow;  // the box's height must end below this
  };
  const auto floorCollider = [] { return object("Floor").getComponent<engine::Collider>(); };
  const Case cases[] = {
      {"its collider disabled", [&] { floorCollider()->setEnabled(false); }, -3.0F},
      {"its object destroyed", [] { GameObject::destroy(&object("Floor")); }, -3.0F},
      {"its object destroyed at once", [] { GameObject::destroyImmediate(&object("Floor")); }, -3.0F},
      {"its object deactivated", [] { object("Floor").setActive(false); }, -3.0F},
      {"its parent deactivated", [] { object("Stand").setActive(false); }, -3.0F},
      {"moved away by code", [] { object("Floor").transform().setPosition({20, 0, 0}); }, -3.0F},
      {"its parent moved away", [] { object("Stand").transform().setPosition({0, 0, 20}); }, -3.0F},
      {"made a trigger",
       [&] {
         floorCollider()->isTrigger = true;
         floorCollider()->refresh();
       },
       -3.0F},
      // A body leaving: the box drops onto the floor.
      {"the crate under the box destroyed", [] { GameObject::destroy(&object("Crate")); }, 1.1F},
      {"the crate's collider disabled",
       [] { object("Crate").getComponent<engine::Collider>()->setEnabled(false); }, 1.1F},
  };
  for (const Case& c : cases) {
    loadSceneText(kStack);
    steps(400);  // long enough for the stack to fall asleep
    ASSERT_NEAR(object("Box").transform().position().y, 2.0F, 0.05F) << c.how;
    c.act();
    steps(150);
    EXPECT_LT(object("Box").transform().position().y, c.boxBelow) << c.how;
    EXPECT_GT(object("Box").transform().position().y, -5.0F) << c.how << ": landed, not through";
  }
}

}  // namespace
