#pragma once
// A car from the game's prefabs on a large flat ground, driven by writing its input.
#include <string>

#include "engine/physics/physics_fixture.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

namespace vehicle_test {

class VehicleTest : public physics_test::PhysicsTest {
 protected:
  // Ground 400 m wide and 8 km long with its top at y = 0, and the car standing on it at the origin facing +Z.
  // `extra` adds objects to the scene (a leading comma included).
  void loadCar(const std::string& prefab = "sedan", const std::string& extra = "") {
    loadSceneText(R"({"objects": [
      {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [400, 1, 8000]},
       "components": [{"type": "BoxCollider"}]},
      {"prefab": "cars/)" +
                  prefab + R"(.json", "id": "car", "name": "Car", "transform": {"position": [0, 0.6, 0]}})" + extra +
                  "]}");
    car = object("Car").getComponent<engine::CarController>();
    controls = object("Car").getComponent<engine::DrivingControls>();
    // Nobody at the keys: the test writes the input itself.
    controls->setEnabled(false);
    steps(60);  // settle on the springs
  }
  // Runs fixed steps until `done` holds or `seconds` of game time pass; returns the seconds taken.
  template <class F>
  float runUntil(float seconds, F&& done) {
    const int n = static_cast<int>(seconds / engine::Time::fixedDeltaTime());
    for (int i = 0; i < n; ++i) {
      if (done()) return static_cast<float>(i) * engine::Time::fixedDeltaTime();
      steps(1);
    }
    return seconds;
  }
  [[nodiscard]] glm::vec3 carPosition() { return object("Car").transform().position(); }
  [[nodiscard]] float carYaw() { return object("Car").transform().eulerAngles().y; }
  // -180..180, positive to the right.
  [[nodiscard]] float signedYaw() { return carYaw() > 180.0F ? carYaw() - 360.0F : carYaw(); }

  engine::CarController* car = nullptr;
  engine::DrivingControls* controls = nullptr;
};

}  // namespace vehicle_test
