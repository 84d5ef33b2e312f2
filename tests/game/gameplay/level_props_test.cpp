/*
 * Runs level props inside live scenes: a test teleports a body into a volume or loads a small JSON
 * scene, lets frames pass, then reads the game manager, the log or the objects themselves. Finish
 * points and fail zones are tried in the level opened by play(1), while the animal groups, the
 * runner and the city launcher share kPropsScene. Most checks need frames after a move or load,
 * because the props react inside the frame loop.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/gameplay/animal_activator.h"
#include "game/gameplay/runner.h"
#include "game/gameplay/zelko_city.h"
#include "level_fixture.h"

namespace gameplay_test {
namespace {

using engine::GameObject;

// Puts an object at a point; its body follows before the next physics step.
void moveTo(GameObject& o, const glm::vec3& p) {
  o.transform().setPosition(p);
}

TEST_F(LevelTest, DrivingIntoTheCurrentFinishPointCompletesItsObjective) {
  auto& c = play(1);
  GameObject* fin1a = c.Levels[0].Objectives[0].FinishPoint.get();
  moveTo(*car(), fin1a->transform().position());
  frames(3);
  // Objectives counts what is left: this level starts at 2, so the first finish point leaves 1 and
  // the second 0.
  EXPECT_EQ(gm().Objectives, 1);
  EXPECT_EQ(c.finishCount(), 2);
  EXPECT_FALSE(fin1a->activeSelf());

  // Back into the finished point's place: it is hidden and reacts to nothing more.
  moveTo(*car(), {10.0F, 0.0F, 20.0F});
  // These frames away from the point make the return a fresh entry; without them the car would
  // never have left the volume.
  frames(3);
  moveTo(*car(), fin1a->transform().position());
  frames(3);
  EXPECT_EQ(gm().Objectives, 1);

  moveTo(*car(), c.Levels[0].Objectives[1].FinishPoint->transform().position());
  frames(3);
  EXPECT_EQ(gm().Objectives, 0);
  gameSeconds(2);
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
}

TEST_F(LevelTest, AFailZoneLosesTheLevelAndWarnsOnASecondEntry) {
  auto& c = play(1);
  GameObject* water = GameObject::find("Water1");
  ASSERT_NE(water, nullptr);
  moveTo(*car(), water->transform().position());
  frames(3);
  EXPECT_EQ(gm().GameStatus, "Loose");
  EXPECT_EQ(log.count("[warning] Game loose being called multiple times !"), 0);

  moveTo(*car(), {10.0F, 0.0F, 5.0F});
  frames(3);
  moveTo(*car(), water->transform().position());
  frames(3);
  // The car stays inside for three frames yet exactly one warning is added, so the zone reacts to
  // entering, not to staying.
  EXPECT_EQ(log.count("[warning] Game loose being called multiple times !"), 1);
  gameSeconds(3);
  EXPECT_TRUE(c.Game_Elements.continueScreen->activeSelf());
}

TEST_F(LevelTest, AnUntaggedBodyEntersEitherVolumeAndNothingHappens) {
  auto& c = play(1);
  GameObject* body = nullptr;
  // GameObject::find passes over inactive objects, so the body is looked up among the scene's
  // roots before it is switched on.
  for (const auto& root : engine::SceneManager::activeScene().roots()) {
    if (root->name() == "Stranger") body = root.get();
  }
  ASSERT_NE(body, nullptr);
  body->setActive(true);
  frames(1);
  moveTo(*body, c.Levels[0].Objectives[0].FinishPoint->transform().position());
  frames(3);
  moveTo(*body, GameObject::find("Water1")->transform().position());
  frames(3);
  EXPECT_EQ(gm().Objectives, 2);
  EXPECT_TRUE(gm().GameStatus.empty());
}

constexpr const char* kPropsScene = R"JSON({"objects": [
  {"id": "herds", "name": "Herds", "components": [{"type": "AnimalActivator",
    "animals": ["#a1", "#a2", "#a3", "#a4", "#a5"]}], "children": [
    {"id": "a1", "name": "Sheep", "active": false}, {"id": "a2", "name": "Cows", "active": false},
    {"id": "a3", "name": "Goats", "active": false}, {"id": "a4", "name": "Deer", "active": false},
    {"id": "a5", "name": "Horses", "active": false}]},
  {"id": "runner", "name": "Runner", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Runner"}]},
  {"id": "city", "name": "CityLauncher", "components": [{"type": "zelko_city"}]}
]})JSON";

TEST_F(LevelTest, TheAnimalGroupOfTheCurrentLevelWakes) {
  GameManager::Instance().CurrentLevel = 4;
  loadSceneText(kPropsScene, "Props");
  frames(1);
  auto* herds = GameObject::find("Herds")->getComponent<AnimalActivator>();
  // Levels count from 1 and groups from 0, so level 4 wakes index 3, the Deer.
  for (std::size_t i = 0; i < herds->animals.size(); ++i) EXPECT_EQ(herds->animals[i]->activeSelf(), i == 3) << i;
}

TEST_F(LevelTest, ALevelWithoutAnAnimalGroupWakesNone) {
  // Five groups serve levels 1 to 5; level 6 would need index 5, one past the end.
  GameManager::Instance().CurrentLevel = 6;
  loadSceneText(kPropsScene, "Props");
  frames(1);
  EXPECT_TRUE(log.contains("[warning] No animal group for level 6"));
  auto* herds = GameObject::find("Herds")->getComponent<AnimalActivator>();
  for (const auto& a : herds->animals) EXPECT_FALSE(a->activeSelf());
}

TEST_F(LevelTest, ARunnerGainsSpeedOnGameTimeAndStepsPerFrameAlongWorldForward) {
  loadSceneText(kPropsScene, "Props");
  GameObject* o = GameObject::find("Runner");
  auto* r = o->getComponent<Runner>();
  frames(1);
  // Speed starts at 0.01 and gains 1 per second, so one frame gives about 0.0267. The position
  // then equals the speed, which shows that the gain comes before the step and that the step is
  // not scaled by frame time.
  EXPECT_NEAR(r->speed, 0.01F + 1.0F / 60.0F, 1e-6);
  EXPECT_NEAR(o->transform().position().z, r->speed, 1e-6);
  EXPECT_NEAR(o->transform().position().x, 0.0F, 1e-6);  // its own rotation does not matter

  frames(60);
  // Growth stops once speed has reached 1, with an overshoot below one frame's gain: 59 frames
  // give 0.993, the 60th gives 1.01 and the 61st adds nothing.
  EXPECT_GE(r->speed, 1.0F);
  EXPECT_LT(r->speed, 1.0F + 1.0F / 60.0F + 1e-6F);
  const float speed = r->speed;

  // Paused: no more speed, but the per-frame step goes on.
  engine::Time::setTimeScale(0.0F);
  const float z = o->transform().position().z;
  frames(10);
  EXPECT_FLOAT_EQ(r->speed, speed);
  EXPECT_NEAR(o->transform().position().z, z + 10.0F * speed, 1e-3);
}

TEST_F(LevelTest, TheCityLauncherLoadsTheCity) {
  loadSceneText(kPropsScene, "Props");
  frames(1);
  ASSERT_TRUE(GameObject::find("CityLauncher")->getComponent<zelko_city>()->invoke("PlayCity"));
  // No frame follows the call, so the request can still be read as a pending load.
  auto pending = engine::SceneManager::pendingLoad();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->sceneName(), "City");
}

}  // namespace
}  // namespace gameplay_test
