#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_material.h"
#include "engine/render/scene_lighting.h"
#include "engine/ui/invoke_button.h"
#include "engine/vehicle/car_controller.h"
#include "game/driving/driving_hud.h"
#include "game/driving/on_screen_controls.h"
#include "game/gameplay/city_controller.h"
#include "game/gameplay/level_atmosphere.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "support/game_test.h"

namespace {

using engine::GameObject;

class CityTest : public testing_support::GameTest {
 protected:
};

constexpr const char* kTown = R"JSON({"objects": [
  {"id": "city", "name": "CityController", "components": [
    {"type": "CityController", "cars": ["#a", "#b"], "spawnPoint": "#start"}]},
  {"id": "a", "name": "CarA", "active": false},
  {"id": "b", "name": "CarB", "active": false},
  {"id": "start", "name": "Start", "transform": {"position": [5, 0, 7], "rotation": [0, 45, 0]}}
]})JSON";

// The town hands the player a car they own: the chosen one if they own it, else the first they do.
struct ChoiceCase {
  const char* name;
  int chosen;
  std::vector<bool> owned;  // empty: the car list is not built yet
  const char* car;
};

class CityCarTest : public CityTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CityCarTest, AnOwnedCarDrivesFromTheStartPoint) {
  GameManager::InitializeGame();
  for (const bool unlocked : GetParam().owned) {
    PlayerCar car;
    car.unlocked = unlocked;
    SaveData::Instance->Cars.push_back(car);
  }
  GameManager::Instance().CurrentPlayer = GetParam().chosen;
  loadSceneText(kTown, "City");
  frames(1);
  auto* city = GameObject::find("CityController")->getComponent<CityController>();
  ASSERT_NE(city->car(), nullptr);
  EXPECT_EQ(city->car()->name(), GetParam().car);
  EXPECT_TRUE(city->car()->activeSelf());
  EXPECT_NEAR(city->car()->transform().position().z, 7.0F, 1e-4);
  EXPECT_NEAR(city->car()->transform().eulerAngles().y, 45.0F, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Cars, CityCarTest,
                         ::testing::Values(ChoiceCase{"OwnedFirst", 0, {true, false}, "CarA"},
                                           ChoiceCase{"OwnedSecond", 1, {true, true}, "CarB"},
                                           ChoiceCase{"NotOwned", 1, {true, false}, "CarA"},
                                           ChoiceCase{"OnlyTheSecondOwned", 0, {false, true}, "CarB"},
                                           ChoiceCase{"NoSuchCar", 7, {true, true}, "CarA"},
                                           ChoiceCase{"NoCarListYet", 1, {}, "CarA"}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(CityTest, TheTownLeadsBackToTheMainMenu) {
  ASSERT_TRUE(testing_support::loadSceneNow("City")) << ::testing::PrintToString(log.lines());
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

// Free drive plays like a level: touch controls, HUD and pause, and the town has edges.
TEST_F(CityTest, TheTownHasTheLevelsControlsHudPauseAndBounds) {
  ASSERT_TRUE(testing_support::loadSceneNow("City")) << ::testing::PrintToString(log.lines());
  frames(1);
  auto* city = engine::GameObject::findObjectOfType<CityController>();
  ASSERT_NE(city, nullptr);
  EXPECT_NE(GameObject::findObjectOfType<DrivingHud>(), nullptr);
  EXPECT_NE(GameObject::findObjectOfType<OnScreenControls>(), nullptr);

  EXPECT_EQ(engine::invokeButton("PauseButton"), engine::ButtonPress::Clicked);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  EXPECT_NE(GameObject::find("ResumeButton"), nullptr);
  EXPECT_EQ(engine::invokeButton("ResumeButton"), engine::ButtonPress::Clicked);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_EQ(GameObject::find("ResumeButton"), nullptr);

  // Off the edge of the town or through its ground: back on the nearest road, on its centre line.
  GameObject* car = city->car();
  ASSERT_NE(car, nullptr);
  // The town's streets run every 90 m from -225 to 225, in both directions, 462 m long.
  auto onACentreLine = [](float v) {
    const float r = std::fmod(v + 225.0F, 90.0F);
    return std::min(r, 90.0F - r) < 0.5F;
  };
  for (const glm::vec3 lost :
       {glm::vec3{5000.0F, 0.6F, 0.0F}, glm::vec3{40.0F, -200.0F, 10.0F}, glm::vec3{-400.0F, 0.6F, -400.0F}}) {
    car->transform().setPosition(lost);
    frames(2);
    const glm::vec3 p = car->transform().position();
    EXPECT_TRUE(onACentreLine(p.x) || onACentreLine(p.z)) << p.x << ", " << p.z;
    EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 232.0F) << p.x << ", " << p.z;
    EXPECT_GT(p.y, 0.0F);
    EXPECT_LT(p.y, 2.0F);
  }
  // Under the park, the nearest road is the street beside it.
  car->transform().setPosition({40.0F, -200.0F, 10.0F});
  frames(2);
  EXPECT_NEAR(car->transform().position().x, 45.0F, 0.5F);
  EXPECT_NEAR(car->transform().position().z, 10.0F, 0.5F);
}

// The town is built from the levels' kit: its streets are asphalt to the wheels and what lies between
// them grass, and it has its own light.
TEST_F(CityTest, TheTownsStreetsAreAsphaltItsParkGrassAndItsLightMorning) {
  ASSERT_TRUE(testing_support::loadSceneNow("City"));
  frames(30);
  auto* city = GameObject::findObjectOfType<CityController>();
  ASSERT_NE(city, nullptr);
  auto* car = city->car()->getComponent<engine::CarController>();
  ASSERT_NE(car, nullptr);
  auto surfaces = [car] {
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
      const engine::Surface* s = car->surfaceUnder(i);
      out += std::string(s != nullptr ? s->name : "air") + " ";
    }
    return out;
  };
  EXPECT_EQ(surfaces(), "asphalt asphalt asphalt asphalt ") << "at the start, on a street";
  car->reviveAt({-30.0F, 0.6F, -10.0F}, car->transform().rotation());  // in the park
  frames(30);
  EXPECT_EQ(surfaces(), "grass grass grass grass ");

  const auto* lighting = GameObject::findObjectOfType<engine::SceneLighting>();
  ASSERT_NE(lighting, nullptr);
  engine::SceneLighting morning;
  ASSERT_TRUE(LevelAtmosphere::apply("morning", morning));
  EXPECT_EQ(lighting->fogColor, morning.fogColor);
}

}  // namespace
