#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/serial/fields.h"
#include "physics_fixture.h"

using physics_test::PhysicsTest;

namespace physics_test {

// Records the objects whose colliders entered, by name and tag, and the step it happened in.
class EnterRecorder : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(EnterRecorder)

 public:
  bool deactivateOnEnter = false;
  void fields(engine::Fields& f) override { f("deactivateOnEnter", deactivateOnEnter); }
  void onTriggerEnter(engine::Collider& other) override {
    entered.push_back(other.gameObject().name() + ":" + other.gameObject().tag());
    inFixedStep = engine::Time::inFixedStep();
    if (deactivateOnEnter) gameObject().setActive(false);
  }
  std::vector<std::string> entered;
  bool inFixedStep = false;
};
DRIVETIME_REGISTER_COMPONENT(EnterRecorder)

}  // namespace physics_test

namespace {

using physics_test::EnterRecorder;

class TriggerTest : public PhysicsTest {
 protected:
  EnterRecorder& recorder(const std::string& name) { return *object(name).getComponent<EnterRecorder>(); }
};

// A finish-like volume on the road; a car-like body sliding through it, another standing beside it.
constexpr const char* kScene = R"({"objects": [
  {"id": "v", "name": "Volume", "transform": {"position": [0, 1, 10]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 2]}, {"type": "EnterRecorder"}]},
  {"id": "w", "name": "Wall", "transform": {"position": [0, 1, 30]},
   "components": [{"type": "BoxCollider", "size": [6, 2, 1]}]},
  {"id": "c", "name": "Car", "tag": "Player", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Rigidbody", "mass": 1000, "useGravity": false},
                  {"type": "BoxCollider", "size": [1, 1, 2]}, {"type": "EnterRecorder"}]},
  {"id": "s", "name": "Stone", "transform": {"position": [20, 1, 10]},
   "components": [{"type": "Rigidbody", "mass": 5, "useGravity": false}, {"type": "SphereCollider"}]}
]})";

TEST_F(TriggerTest, EnterIsReportedOnceWithTheOtherObjectInTheFixedStep) {
  loadSceneText(kScene);
  body("Car").setVelocity({0.0F, 0.0F, 10.0F});
  steps(50);  // one second: through the volume and on
  EXPECT_EQ(recorder("Volume").entered, (std::vector<std::string>{"Car:Player"}));
  EXPECT_TRUE(recorder("Volume").inFixedStep);
  EXPECT_EQ(recorder("Car").entered, (std::vector<std::string>{"Volume:Untagged"})) << "the entering side hears too";
  // Back through it: a second entry.
  object("Car").transform().setPosition({0.0F, 1.0F, 5.0F});
  steps(50);
  EXPECT_EQ(recorder("Volume").entered.size(), 2U);
}

TEST_F(TriggerTest, StayingInsideReportsNothingMoreAndStaticCollidersAreNotSeen) {
  loadSceneText(kScene);
  object("Car").transform().setPosition({0.0F, 1.0F, 10.0F});
  steps(30);
  EXPECT_EQ(recorder("Volume").entered.size(), 1U);
  // The wall overlapping a trigger never counts: triggers notice bodies only.
  object("Volume").transform().setPosition({0.0F, 1.0F, 30.0F});
  steps(5);
  EXPECT_EQ(recorder("Volume").entered.size(), 1U);
}

TEST_F(TriggerTest, OtherTagsArriveAsTheyAre) {
  loadSceneText(kScene);
  body("Stone").setVelocity({-10.0F, 0.0F, 0.0F});
  steps(100);
  EXPECT_EQ(recorder("Volume").entered, (std::vector<std::string>{"Stone:Untagged"}));
}

TEST_F(TriggerTest, ATriggerSwitchedOffByItsCallbackHearsNoMoreThatStep) {
  loadSceneText(kScene);
  engine::GameObject& volume = object("Volume");
  auto& rec = recorder("Volume");
  rec.deactivateOnEnter = true;
  // Both bodies arrive in the same step.
  object("Car").transform().setPosition({-1.0F, 1.0F, 10.0F});
  object("Stone").transform().setPosition({1.5F, 1.0F, 10.0F});
  steps(3);
  EXPECT_EQ(rec.entered.size(), 1U);
  // Switched on again with both still inside: they enter anew.
  volume.setActive(true);
  rec.deactivateOnEnter = false;
  steps(2);
  EXPECT_EQ(rec.entered.size(), 3U);
}

TEST_F(TriggerTest, NoEntryWhileTimeStandsStill) {
  loadSceneText(kScene);
  steps(1);
  engine::Time::setTimeScale(0.0F);
  object("Car").transform().setPosition({0.0F, 1.0F, 10.0F});
  frames(60);
  EXPECT_TRUE(recorder("Volume").entered.empty());
  engine::Time::setTimeScale(1.0F);
  steps(1);
  EXPECT_EQ(recorder("Volume").entered.size(), 1U);
}

}  // namespace

TEST_F(TriggerTest, ATriggerCarriedByAMovingBodyGoesWithIt) {
  // The trigger's own transform is never set: it moves because the body it hangs under does.
  loadSceneText(R"({"objects": [
    {"id": "c", "name": "Carrier", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Rigidbody", "mass": 1, "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}],
     "children": [{"id": "n", "name": "Net", "transform": {"position": [0, 0, 1]},
                   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "EnterRecorder"}]}]},
    {"id": "s", "name": "Stone", "transform": {"position": [0, 1, 12]},
     "components": [{"type": "Rigidbody", "mass": 5, "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  steps(2);
  EXPECT_TRUE(recorder("Net").entered.empty());
  body("Carrier").setVelocity({0.0F, 0.0F, 10.0F});
  steps(60);
  EXPECT_EQ(recorder("Net").entered, (std::vector<std::string>{"Stone:Untagged"}));
}
