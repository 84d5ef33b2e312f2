// How driving feels in the real gameplay scene: the chase camera widens and blurs with speed, a
// crash into a wall costs the speed without a rebound, and "back on the road" puts a lost car on
// the nearest road facing its finish point, for time off the clock.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/scene_lighting.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/invoke_button.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "game/driving/chase_camera_feel.h"
#include "game/driving/crash_response.h"
#include "game/gameplay/back_on_road.h"
#include "game/gameplay/fast_motion_blur.h"
#include "game/gameplay/level_atmosphere.h"
#include "game/gameplay/water_splash.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "support/game_test.h"

namespace {

using engine::GameObject;

class DrivingFeelTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setSceneText("MainMenu", R"({"objects": []})");
  }
  zelko_GameController& start(int level, int car) {
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().CurrentPlayer = car;
    EXPECT_TRUE(testing_support::loadSceneNow("Gameplay"));
    frames(1);
    return *zelko_GameController::instance;
  }
  static engine::CarController& carOf(zelko_GameController& c) {
    auto* car = c.chosenCar()->getComponent<engine::CarController>();
    car->gameObject().getComponent<engine::DrivingControls>()->setEnabled(false);
    return *car;
  }
};

TEST_F(DrivingFeelTest, TheCameraWidensAndBlursWithSpeed) {
  auto& c = start(1, 3);
  auto& car = carOf(c);
  frames(30);
  auto* feel = GameObject::findObjectOfType<ChaseCameraFeel>();
  ASSERT_NE(feel, nullptr);
  const auto* cam = feel->gameObject().getComponent<engine::Camera>();
  const auto* blur = feel->gameObject().getComponent<FastMotionBlur>();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(blur, nullptr);
  EXPECT_NEAR(cam->fieldOfView, feel->baseFov(), 0.5F);
  const float restingBlur = blur->Distance;
  for (int f = 0; f < 60 * 8 && car.currentSpeed() < 130.0F; ++f) {
    car.input.throttle = 1.0F;
    frames(1);
  }
  ASSERT_GE(car.currentSpeed(), 110.0F);
  EXPECT_GT(cam->fieldOfView, feel->baseFov() + 4.0F);
  EXPECT_GT(blur->Distance, restingBlur + 0.3F);
}

TEST_F(DrivingFeelTest, ACrashIntoAWallCostsTheSpeedWithoutARebound) {
  auto& c = start(1, 0);
  auto& car = carOf(c);
  frames(30);
  // A wall across the road ahead of the car.
  const glm::vec3 at = car.transform().position() + car.transform().forward() * 120.0F;
  GameObject& wall = GameObject::create("TestWall");
  wall.transform().setPosition(at + glm::vec3(0.0F, 1.5F, 0.0F));
  wall.transform().setRotation(car.transform().rotation());
  wall.transform().setLocalScale({30.0F, 3.0F, 1.0F});
  wall.addComponent<engine::BoxCollider>();
  float before = 0.0F;
  auto* crash = car.gameObject().getComponent<CrashResponse>();
  ASSERT_NE(crash, nullptr);
  EXPECT_EQ(crash->crashes(), 0) << "a car settling at its spawn point did not crash: " << crash->lastImpact();
  for (int f = 0; f < 60 * 12 && crash->crashes() == 0; ++f) {
    car.input.throttle = 1.0F;
    before = std::max(before, car.currentSpeed());
    frames(1);
  }
  ASSERT_EQ(crash->crashes(), 1) << crash->lastImpact();
  EXPECT_GT(before, 90.0F);
  car.input = {};
  frames(20);
  EXPECT_LT(std::abs(car.currentSpeed()), 8.0F) << "from " << before << " km/h";
  EXPECT_GT(car.currentSpeed(), -4.0F) << "no bounce back as from rubber";
  // The sparks burst from the nose that struck, and fly back off the wall.
  GameObject* sparks = GameObject::find("CrashSparks");
  ASSERT_NE(sparks, nullptr);
  const glm::vec3 local =
      glm::inverse(car.transform().localToWorldMatrix()) * glm::vec4(sparks->transform().position(), 1.0F);
  EXPECT_NEAR(local.x, 0.0F, 0.3F);
  EXPECT_GT(local.z, 2.0F);
  EXPECT_LT(glm::dot(sparks->transform().forward(), car.transform().forward()), -0.8F);
}

// Where a hit from each side strikes the car's box (the pickup's: 2.1 m wide, 5 m long).
TEST_F(DrivingFeelTest, ACrashSparksWhereTheHitCameFrom) {
  auto& c = start(1, 0);
  auto& car = carOf(c);
  auto* crash = car.gameObject().getComponent<CrashResponse>();
  ASSERT_NE(crash, nullptr);
  const glm::vec3 fwd = car.transform().forward();
  const glm::vec3 right = car.transform().right();
  struct Hit {
    const char* what;
    glm::vec3 away;  // the way the hit pushed the car
    float x, z;      // where it struck, in the car's axes
  };
  const Hit hits[] = {
      {"head on", -fwd, 0.0F, 2.5F},
      {"front right corner", glm::normalize(-fwd - right), 1.05F, 2.5F},
      {"left side", right, -1.05F, 0.0F},
      {"from behind", fwd, 0.0F, -2.5F},
  };
  const glm::mat4 toLocal = glm::inverse(car.transform().localToWorldMatrix());
  for (const Hit& h : hits) {
    const glm::vec3 p = toLocal * glm::vec4(crash->hitPoint(h.away), 1.0F);
    EXPECT_NEAR(p.x, h.x, 0.05F) << h.what;
    EXPECT_NEAR(p.z, h.z, 0.05F) << h.what;
  }
}

TEST_F(DrivingFeelTest, BackOnTheRoadPutsTheCarOnTheNearestRoadFacingItsFinishForTime) {
  auto& c = start(2, 0);
  auto& car = carOf(c);
  frames(10);
  // Off in the grass beside the first road, on its roof.
  const glm::vec3 spawn = car.transform().position();
  car.reviveAt(spawn + glm::vec3(30.0F, 1.0F, 60.0F),
               glm::angleAxis(glm::radians(180.0F), glm::vec3(0.0F, 0.0F, 1.0F)));
  frames(30);
  const float timeBefore = c.LevelTime;
  ASSERT_EQ(engine::invokeButton("BackOnRoadButton"), engine::ButtonPress::Clicked);
  frames(1);
  const glm::vec3 p = car.transform().position();
  EXPECT_NEAR(p.x, spawn.x, 0.5F) << "on the first road's centre line";
  EXPECT_NEAR(p.z, spawn.z + 60.0F, 2.0F);
  const glm::vec3 finish = c.currentObjective()->FinishPoint->transform().position();
  const glm::vec3 facing = car.transform().forward();
  const glm::vec3 towards = glm::normalize(glm::vec3(finish.x - p.x, 0.0F, finish.z - p.z));
  EXPECT_GT(glm::dot(facing, towards), 0.99F);
  EXPECT_GT(car.transform().up().y, 0.99F);
  EXPECT_NEAR(c.LevelTime, timeBefore - 5.0F, 1.01F);

  // Once the level has ended it does nothing.
  GameManager::Instance().GameLoose(0);
  car.reviveAt(spawn + glm::vec3(30.0F, 1.0F, 60.0F), car.transform().rotation());
  GameObject::findObjectOfType<BackOnRoad>()->PutBackOnRoad();
  EXPECT_NEAR(car.transform().position().x, spawn.x + 30.0F, 0.5F);
}

}  // namespace

namespace {

// Each level brings its own light: a dusk level's sky differs from a morning level's, and every
// level root names a preset that exists.
TEST_F(DrivingFeelTest, EachLevelBringsItsOwnSkyAndFog) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok());
  std::set<std::string> presets;
  for (const auto& root : loaded.roots) {
    if (root->name().rfind("Level", 0) != 0) continue;
    const auto* a = root->getComponent<LevelAtmosphere>();
    ASSERT_NE(a, nullptr) << root->name();
    EXPECT_TRUE(LevelAtmosphere::known(a->preset)) << root->name() << ": " << a->preset;
    presets.insert(a->preset);
  }
  EXPECT_GE(presets.size(), 3U);

  start(9, 0);
  frames(2);
  const auto* lighting = GameObject::findObjectOfType<engine::SceneLighting>();
  ASSERT_NE(lighting, nullptr);
  engine::SceneLighting dusk;
  ASSERT_TRUE(LevelAtmosphere::apply("dusk", dusk));
  EXPECT_EQ(lighting->skyHorizonColor, dusk.skyHorizonColor);
  EXPECT_EQ(lighting->fogColor, dusk.fogColor);
}

}  // namespace

namespace {

TEST_F(DrivingFeelTest, ACarComingIntoTheWaterSplashes) {
  auto& c = start(2, 0);
  auto& car = carOf(c);
  frames(10);
  GameObject* water = GameObject::find("Water1");
  ASSERT_NE(water, nullptr);
  auto* splash = water->getComponent<WaterSplash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->splashes(), 0);
  car.reviveAt(water->transform().position() + glm::vec3(0.0F, 1.0F, 0.0F), car.transform().rotation());
  frames(3);
  EXPECT_EQ(splash->splashes(), 1);
}

}  // namespace
