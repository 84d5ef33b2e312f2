/*
 * Pins when components get their callbacks and which objects can be found, as objects are loaded,
 * activated, parented, destroyed and carried across scenes. Recorder components write each
 * lifecycle call to a shared journal under their label, and tests compare it with the exact order
 * expected; updates are counted on the component instead. Many checks come before frames() on
 * purpose, to separate what happens at once from what waits for the next frame. Small component
 * types at the end cover which types take part in the per-frame steps.
 */
#include <gtest/gtest.h>

#include "recorder.h"
#include "support/engine_test.h"

using engine::GameObject;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class Lifecycle : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is shared, so entries from an earlier test would otherwise upset the exact
    // comparisons.
    journal().clear();
  }
};

// Two roots: A, with its child A1, and B, which starts inactive. Tests rely on that order, taking
// B as roots()[1].
constexpr const char* kTwoObjects = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "Recorder", "label": "a"}],
   "children": [{"id": "a1", "name": "A1", "components": [{"type": "Recorder", "label": "a1"}]}]},
  {"id": "b", "name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]}
]})";

TEST_F(Lifecycle, LoadedSceneAwakesInFileOrderAndStartsBeforeFirstUpdate) {
  loadSceneText(kTwoObjects);
  // No frame has run yet, so this all happens inside the load. Each object finishes awake and
  // onEnable before its child begins, and inactive B writes nothing.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:onEnable", "a1:awake", "a1:onEnable"}));
  frames(1);
  EXPECT_EQ(journal().back(), "a1:start");
  // One update after one frame: start and the first update share that frame.
  EXPECT_EQ(GameObject::find("A")->getComponent<Recorder>()->updates, 1);
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationOnly) {
  loadSceneText(kTwoObjects);
  frames(1);
  journal().clear();
  auto* b = engine::SceneManager::activeScene().roots()[1].get();
  EXPECT_EQ(GameObject::find("B"), nullptr) << "inactive objects are not found";
  b->setActive(true);
  b->setActive(false);
  b->setActive(true);
  frames(1);
  // Two activations give one awake and one start but two onEnable calls. Start comes last because
  // it waits for the frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:awake", "b:onEnable", "b:onDisable", "b:onEnable", "b:start"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndStopsTheirRepeats) {
  loadSceneText(kTwoObjects);
  frames(1);
  auto* a1 = GameObject::find("A1")->getComponent<Recorder>();
  a1->repeatCall("Tick", 0.0F, 0.1F);
  frames(1);
  EXPECT_TRUE(a1->isRepeating("Tick"));
  GameObject::find("A")->setActive(false);
  // Checked with no frame in between, so the repeat stops during setActive() itself. A1 was not
  // switched off directly; it is inactive through its parent.
  EXPECT_FALSE(a1->isRepeating("Tick"));
  EXPECT_FALSE(a1->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
  loadSceneText(kTwoObjects);
  frames(1);
  journal().clear();
  GameObject* a = GameObject::find("A");
  GameObject::destroy(a);
  // The object can't be found from the moment destroy() is called, though its callbacks have yet
  // to run.
  EXPECT_EQ(GameObject::find("A"), nullptr);
  EXPECT_TRUE(journal().empty());
  frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a1:onDisable", "a1:onDestroy", "a:onDisable", "a:onDestroy"}));
  // B is the root that remains. The pointer taken above is dead by now and must not be used.
  EXPECT_EQ(engine::SceneManager::activeScene().roots().size(), 1U);
}

TEST_F(Lifecycle, ReferencesReadEmptyOnceTheTargetIsDestroyed) {
  loadSceneText(R"({"objects": [
    {"id": "x", "components": [{"type": "Recorder", "label": "x", "target": "#y", "peer": "#y"}]},
    {"id": "y", "components": [{"type": "Recorder", "label": "y"}]}]})");
  // These objects have an id but no name, and are found by the id.
  auto* x = GameObject::find("x")->getComponent<Recorder>();
  ASSERT_TRUE(x->target);
  ASSERT_TRUE(x->peer);
  EXPECT_EQ(x->peer->label, "y");
  GameObject::destroy(x->target.get());
  frames(1);
  // Neither reference was reset by hand: destroying the object empties the one to it and the one
  // to its component.
  EXPECT_FALSE(x->target);
  EXPECT_FALSE(x->peer);
}

TEST_F(Lifecycle, SurvivorsKeepLivingAcrossSceneChanges) {
  setSceneText("MainMenu", R"({"objects": [{"id": "m", "components": [{"type": "Recorder", "label": "m"}]}]})");
  loadSceneText(R"({"objects": [{"id": "s", "components": [{"type": "Recorder", "label": "s"}]},
                                 {"id": "k", "components": [{"type": "Recorder", "label": "keep"}]}]})",
                "SplashScreen");
  // Must come before the scene change, which takes every object not marked this way, like s.
  GameObject::dontDestroyOnLoad(GameObject::find("k"));
  engine::SceneManager::loadScene("MainMenu");
  frames(1);
  EXPECT_NE(GameObject::find("k"), nullptr);
  EXPECT_NE(GameObject::find("m"), nullptr);
  EXPECT_EQ(GameObject::find("s"), nullptr);
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex(), engine::SceneManager::buildIndexOf("MainMenu"));
}

TEST_F(Lifecycle, FindByTagAndTypeSeeOnlyActiveObjects) {
  loadSceneText(R"({"objects": [
    {"id": "p", "tag": "Player", "components": [{"type": "Recorder", "label": "p"}]},
    {"id": "q", "tag": "Player", "active": false, "components": [{"type": "Recorder", "label": "q"}]}]})");
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Player").size(), 1U);
  EXPECT_EQ(GameObject::findObjectsOfType<Recorder>().size(), 1U);
  EXPECT_EQ(GameObject::findObjectsOfType<Recorder>(true).size(), 2U);
}

TEST_F(Lifecycle, CreatedObjectWithParentAppendsInSiblingOrder) {
  loadSceneText(kTwoObjects);
  GameObject& made = GameObject::create("Made", GameObject::find("A"));
  ASSERT_EQ(made.parent(), GameObject::find("A"));
  // A1 from the file is child 0, so the new object lands at index 1.
  EXPECT_EQ(GameObject::find("A")->transform().child(1), &made.transform());
  EXPECT_TRUE(made.activeInHierarchy());
}

// Components whose types have no step of their own are left out of the frame loop's steps.
class OnlyStarts : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(OnlyStarts)

 public:
  void start() override { ++starts; }
  int starts = 0;
};
class FixedStepper : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(FixedStepper)

 public:
  void fixedUpdate() override { ++steps; }
  int steps = 0;
};
class LateStepper : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(LateStepper)

 public:
  // Empty on purpose: having the override is what makes the type step, whatever its body does.
  void lateUpdate() override {}
};
// Its step comes from its base.
class InheritsAStep : public FixedStepper {
  DRIVETIME_COMPONENT_TYPE(InheritsAStep)
};

TEST(StepsEachFrame, ATypeStepsWhenItOrABaseHasAStep) {
  // These components are made without a GameObject, as the answer depends on the type alone.
  const std::pair<std::unique_ptr<engine::Component>, bool> cases[] = {
      {std::make_unique<OnlyStarts>(), false}, {std::make_unique<FixedStepper>(), true},
      {std::make_unique<LateStepper>(), true}, {std::make_unique<InheritsAStep>(), true},
      {std::make_unique<Recorder>(), true},
  };
  for (const auto& [component, steps] : cases) EXPECT_EQ(component->stepsEachFrame(), steps) << component->typeName();
}

TEST_F(Lifecycle, AComponentAddedAfterEverythingStartedStartsOnceAndStepsRun) {
  loadSceneText(kTwoObjects);
  // Everything in the scene has started by now, so the components added below test that late
  // arrivals are still picked up.
  frames(3);
  GameObject* a = GameObject::find("A");
  auto& late = a->addComponent<OnlyStarts>();
  auto& stepper = a->addComponent<InheritsAStep>();
  frames(1);
  EXPECT_EQ(late.starts, 1);
  // With 1/60 s frames and 0.02 s fixed steps, the three frames before hold two steps (0.05 s) and
  // the fourth brings the third (0.067 s), so the new component sees one. Six frames make 0.1 s,
  // or five steps in all, of which it gets three.
  EXPECT_EQ(stepper.steps, 1);
  frames(2);
  EXPECT_EQ(late.starts, 1) << "started once";
  EXPECT_EQ(stepper.steps, 3);
  // 3 + 1 + 2 frames make six updates.
  EXPECT_EQ(a->getComponent<Recorder>()->updates, 6) << "the stepping types still update every frame";
}

}  // namespace
