// The ground under the wheels: asphalt grips, grass and dirt drag and grip less, and a collider's
// material is a name from the surface table.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_material.h"
#include "engine/serial/scene_loader.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "support/engine_test.h"

namespace {

// Runs the same sprint on different ground materials, so that a difference in the speed reached
// comes from the surface alone.
class SurfaceTest : public testing_support::EngineTest {
 protected:
  // Eight seconds of full throttle from a standstill on a flat of `material`; the speed reached.
  float sprint(const std::string& material, std::string* under = nullptr) {
    // The ground's top is at y = 0 and it spans z from -300 to 300, so a car starting at -250 has
    // 550 m of road ahead.
    loadSceneText(R"({"objects": [
      {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [600, 1, 600]},
       "components": [{"type": "BoxCollider", "material": ")" +
                      material + R"("}]},
      {"prefab": "cars/sedan.json", "id": "car", "transform": {"position": [0, 0.6, -250]}}]})",
                  "Sprint" + material);
    auto* car = engine::GameObject::findObjectOfType<engine::CarController>();
    // Enabled controls would write their own input over the throttle set below.
    car->gameObject().getComponent<engine::DrivingControls>()->setEnabled(false);
    frames(30);
    // 480 frames, which are the eight seconds at 60 frames a second.
    for (int f = 0; f < 60 * 8; ++f) {
      car->input.throttle = 1.0F;
      frames(1);
    }
    // With the first wheel in the air there is no surface and the caller's string keeps its old
    // value. The test below reuses one string, so a stale "asphalt" would fail the check for
    // "dirt".
    if (under != nullptr && car->surfaceUnder(0) != nullptr) *under = std::string(car->surfaceUnder(0)->name);
    return car->currentSpeed();
  }
};

TEST_F(SurfaceTest, AsphaltIsFastestAndGrassSlowest) {
  std::string on;
  const float asphalt = sprint("asphalt", &on);
  EXPECT_EQ(on, "asphalt");
  const float dirt = sprint("dirt", &on);
  EXPECT_EQ(on, "dirt");
  const float grass = sprint("grass", &on);
  EXPECT_EQ(on, "grass");
  // The two margins add up, so asphalt must beat grass by more than 8.
  EXPECT_GT(asphalt, dirt + 5.0F);
  EXPECT_GT(dirt, grass + 3.0F);
}

TEST(SurfaceTableTest, NamesResolveAndAnUnknownOneIsASceneError) {
  EXPECT_EQ(engine::physics_material::find("")->name, "asphalt");
  EXPECT_LT(engine::physics_material::find("grass")->grip, 1.0F);
  EXPECT_EQ(engine::physics_material::find("lava"), nullptr);
  auto bad = engine::SceneLoader::loadText(
      R"({"objects": [{"id": "g", "name": "G", "components": [{"type": "BoxCollider", "material": "lava"}]}]})", "bad");
  // Stops here if the load succeeded, because the next check reads the first entry of the error
  // list.
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.errors.front().find("a surface name (asphalt, dirt, grass, gravel)"), std::string::npos)
      << bad.errors.front();
}

}  // namespace
