// The catalogue's bars tell the truth: each car of the game, from its own prefab, is driven on a
// flat straight (top speed, 0-100 km/h) and round a bend (the fastest speed it holds on a 25 m
// radius), and each measure orders the cars as the catalogue's Speed, Acceleration and Handling do.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serial/scene_loader.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "game/driving/brake_lights.h"
#include "game/menus/zelko_player_selection.h"
#include "support/engine_test.h"

namespace {

struct Measured {
  float topSpeed = 0.0F;       // km/h
  float zeroToHundred = 1e9F;  // seconds
  float cornerSpeed = 0.0F;    // km/h held round the bend
};

class CarAttributesTest : public testing_support::EngineTest {
 protected:
  engine::CarController& place(const std::string& prefab, const std::string& name) {
    loadSceneText(R"({"objects": [
      {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [2000, 1, 2000]},
       "components": [{"type": "BoxCollider"}]},
      {"prefab": ")" + prefab +
                      R"(", "id": "car", "transform": {"position": [0, 0.6, -900]}}]})",
                  name);
    auto* car = engine::GameObject::findObjectOfType<engine::CarController>();
    EXPECT_NE(car, nullptr);
    frames(30);  // settle on the springs
    return *car;
  }

  Measured straight(const std::string& prefab) {
    Measured m;
    auto& car = place(prefab, "Straight");
    car.gameObject().getComponent<engine::DrivingControls>()->setEnabled(false);
    for (int f = 0; f < 60 * 45; ++f) {
      car.input.throttle = 1.0F;
      frames(1);
      const float v = car.currentSpeed();
      if (v >= 100.0F && m.zeroToHundred > 1e8F) m.zeroToHundred = static_cast<float>(f) / 60.0F;
      m.topSpeed = std::max(m.topSpeed, v);
    }
    return m;
  }

  // Round a circle of 25 m radius at a held speed, steered by the car's own autopilot towards a
  // point a little ahead on the circle. Held: after eight seconds to gather speed, the car stays within
  // 2.5 m of the circle for four more, at no less than 5 km/h under the speed asked.
  bool holds(const std::string& prefab, float kmh) {
    auto& car = place(prefab, "Bend" + std::to_string(static_cast<int>(kmh)));
    auto* controls = car.gameObject().getComponent<engine::DrivingControls>();
    controls->setAutopilot(true);
    controls->autopilotNitro = false;
    controls->autopilotMaxSpeed = kmh;
    controls->cornerSpeed = kmh;
    controls->arriveSpeed = kmh;
    controls->arriveRadius = 1.0F;
    constexpr float kRadius = 25.0F;
    const glm::vec3 centre = car.transform().position() + glm::vec3(kRadius, 0.0F, 0.0F);
    bool held = true;
    for (int f = 0; f < 720; ++f) {
      const glm::vec3 p = car.transform().position() - centre;
      const float a = std::atan2(p.z, p.x) - 0.45F;  // clockwise seen from above, towards +X first
      controls->setAutopilotTarget(centre + glm::vec3(std::cos(a), 0.0F, std::sin(a)) * kRadius);
      frames(1);
      if (f >= 480) {
        const float off = std::abs(glm::length(glm::vec2(p.x, p.z)) - kRadius);
        if (off > 2.5F || car.currentSpeed() < kmh - 5.0F) held = false;
      }
    }
    return held;
  }

  float cornerSpeed(const std::string& prefab) {
    float best = 0.0F;
    for (float kmh = 30.0F; kmh <= 120.0F; kmh += 3.0F) {
      if (!holds(prefab, kmh)) break;
      best = kmh;
    }
    return best;
  }
};

TEST_F(CarAttributesTest, TopSpeedAccelerationAndCorneringFollowTheCatalogueBars) {
  auto catalogue = engine::SceneLoader::loadScene("PlayerSelection");
  ASSERT_TRUE(catalogue.ok()) << ::testing::PrintToString(catalogue.errors);
  const zelko_PlayerSelection* selection = nullptr;
  for (const auto& root : catalogue.roots) {
    if (selection == nullptr) selection = root->getComponent<zelko_PlayerSelection>();
  }
  ASSERT_NE(selection, nullptr);
  const std::vector<std::string> prefabs{"cars/pickup.json", "cars/jeep.json", "cars/sedan.json", "cars/sports.json"};
  ASSERT_EQ(selection->Players.size(), prefabs.size());

  std::vector<Measured> m;
  for (std::size_t i = 0; i < prefabs.size(); ++i) {
    Measured r = straight(prefabs[i]);
    r.cornerSpeed = cornerSpeed(prefabs[i]);
    std::printf("%-18s top %5.1f km/h, 0-100 %4.2f s, bend %5.1f km/h\n", selection->Players[i].Name.c_str(),
                r.topSpeed, r.zeroToHundred, r.cornerSpeed);
    m.push_back(r);
  }
  for (std::size_t a = 0; a < m.size(); ++a) {
    for (std::size_t b = 0; b < m.size(); ++b) {
      const PlayerAttributes& pa = selection->Players[a];
      const PlayerAttributes& pb = selection->Players[b];
      SCOPED_TRACE(pa.Name + " against " + pb.Name);
      if (pa.Speed > pb.Speed) {
        EXPECT_GT(m[a].topSpeed, m[b].topSpeed);
      }
      if (pa.Acceleration > pb.Acceleration) {
        EXPECT_LT(m[a].zeroToHundred, m[b].zeroToHundred);
      }
      if (pa.Handling > pb.Handling) {
        EXPECT_GT(m[a].cornerSpeed, m[b].cornerSpeed);
      }
    }
  }
}

TEST_F(CarAttributesTest, BrakeLightsLightWhileBraking) {
  for (const char* prefab : {"cars/pickup.json", "cars/sports.json"}) {
    SCOPED_TRACE(prefab);
    auto& car = place(prefab, std::string("Lights") + (prefab[5] == 'p' ? "P" : "S"));
    car.gameObject().getComponent<engine::DrivingControls>()->setEnabled(false);
    auto* lights = car.gameObject().getComponent<BrakeLights>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->lights.size(), 2U);
    const auto* lamp = lights->lights[0]->getComponent<engine::MeshRenderer>();
    car.input.throttle = 1.0F;
    frames(60);
    EXPECT_FALSE(lights->lit());
    EXPECT_FALSE(lamp->emissive);
    car.input = {};
    car.input.brake = 1.0F;
    frames(2);
    EXPECT_TRUE(lights->lit());
    EXPECT_TRUE(lamp->emissive);
    EXPECT_EQ(lamp->color, lights->onColor);
    car.input = {};
    frames(2);
    EXPECT_FALSE(lights->lit());
  }
}

}  // namespace
