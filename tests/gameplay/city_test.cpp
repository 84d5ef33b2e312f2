/*
 * Checks that a city scene puts the chosen car at its start point and that its menu button leads
 * back to the main menu. The choice travels through the GameManager singleton: a test sets
 * CurrentPlayer, runs one frame, then reads the result from CityController. One test uses a small
 * inline scene, the other loads the real "City" scene.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/invoke_button.h"
#include "engine/vehicle/car_controller.h"
#include "game/gameplay/city_controller.h"
#include "game/progress/game_manager.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

class CityTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameManager::ResetForTests();
  }
  // Resetting here as well as in SetUp keeps a choice such as 7 from leaking into tests outside
  // this fixture.
  void TearDown() override {
    EngineTest::TearDown();
    GameManager::ResetForTests();
  }
};

// Both cars start inactive and without a transform, so an active car at z 7 with yaw 45 must have
// been placed from "#start".
constexpr const char* kTown = R"JSON({"objects": [
  {"id": "city", "name": "CityController", "components": [
    {"type": "CityController", "cars": ["#a", "#b"], "spawnPoint": "#start"}]},
  {"id": "a", "name": "CarA", "active": false},
  {"id": "b", "name": "CarB", "active": false},
  {"id": "start", "name": "Start", "transform": {"position": [5, 0, 7], "rotation": [0, 45, 0]}}
]})JSON";

struct ChoiceCase {
  int chosen;
  const char* car;
};

class CityCarTest : public CityTest, public ::testing::WithParamInterface<ChoiceCase> {};

// CurrentPlayer is set before the scene loads, so the choice is already there when the controller
// first runs.
TEST_P(CityCarTest, TheChosenCarDrivesFromTheStartPoint) {
  GameManager::Instance().CurrentPlayer = GetParam().chosen;
  loadSceneText(kTown, "City");
  frames(1);
  auto* city = GameObject::find("CityController")->getComponent<CityController>();
  ASSERT_NE(city->car(), nullptr);
  EXPECT_EQ(city->car()->name(), GetParam().car);
  EXPECT_TRUE(city->car()->activeSelf());
  EXPECT_NEAR(city->car()->transform().position().z, 7.0F, 1e-4);
  EXPECT_NEAR(city->car()->transform().eulerAngles().y, 45.0F, 1e-2);
  EXPECT_TRUE(GameManager::Instance().Initialized);
}

INSTANTIATE_TEST_SUITE_P(Cars, CityCarTest,
                         ::testing::Values(ChoiceCase{0, "CarA"}, ChoiceCase{1, "CarB"},
                                           ChoiceCase{7, "CarA"}));  // no such car in town: the first

// The click only queues the load, so the test reads the pending scene's name without running
// another frame.
TEST_F(CityTest, TheTownLeadsBackToTheMainMenu) {
  ASSERT_TRUE(engine::SceneManager::loadNow("City")) << ::testing::PrintToString(log.lines());
  GameManager::Instance().CurrentPlayer = 0;
  frames(1);
  auto* city = engine::GameObject::findObjectOfType<CityController>();
  ASSERT_NE(city, nullptr);
  ASSERT_NE(city->car(), nullptr);
  EXPECT_NE(city->car()->getComponent<engine::CarController>(), nullptr);
  EXPECT_EQ(engine::invokeButton("MenuButton"), engine::ButtonPress::Clicked);
  auto pending = engine::SceneManager::pendingLoad();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->sceneName(), "MainMenu");
}

}  // namespace
