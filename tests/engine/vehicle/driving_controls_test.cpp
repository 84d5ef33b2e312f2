/*
 * Checks how keys, analogue axes and the autopilot become the car's input, and how the chase
 * camera follows the result. The fixture's loadCar leaves the controls disabled, so tests of the
 * controls enable them first, while the camera test writes the car's input directly. Input is
 * shared static state, which is why keys are reset between cases. Runs that wait for an event use
 * runUntil, which returns its full time limit when the event never comes.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/core/time.h"
#include "engine/vehicle/car_camera.h"
#include "vehicle_fixture.h"

using engine::Input;
using engine::Key;
using vehicle_test::VehicleTest;

namespace {

class DrivingControlsTest : public VehicleTest {};

// One row of the key table: the keys held together and the input expected after one frame.
// Opposite steering keys cancel to 0, and Space sets both the brake and the handbrake.
struct KeyCase {
  std::vector<Key> keys;
  float steer;
  float throttle;
  float brake;
  bool handbrake;
  bool nitro;
};

TEST_F(DrivingControlsTest, KeysBecomeTheCarsInput) {
  loadCar();
  controls->setEnabled(true);
  const std::vector<KeyCase> cases = {
      {{}, 0, 0, 0, false, false},
      {{Key::Up}, 0, 1, 0, false, false},
      {{Key::W, Key::D}, 1, 1, 0, false, false},
      {{Key::Left}, -1, 0, 0, false, false},
      {{Key::A, Key::D}, 0, 0, 0, false, false},
      {{Key::Down}, 0, 0, 1, false, false},
      {{Key::S}, 0, 0, 1, false, false},
      {{Key::Space}, 0, 0, 1, true, false},
      {{Key::Up, Key::LeftShift}, 0, 1, 0, false, true},
      {{Key::RightShift}, 0, 0, 0, false, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys.size()));
    // Clears the keys of the row before; otherwise D from the W and D row would still be held and
    // cancel Left in the next one.
    Input::reset();
    for (Key k : c.keys) Input::setKey(k, true);
    frames(1);
    EXPECT_FLOAT_EQ(car->input.steer, c.steer);
    EXPECT_FLOAT_EQ(car->input.throttle, c.throttle);
    EXPECT_FLOAT_EQ(car->input.brake, c.brake);
    EXPECT_EQ(car->input.handbrake, c.handbrake);
    EXPECT_EQ(car->input.nitro, c.nitro);
  }
}

TEST_F(DrivingControlsTest, AnalogueAxesWhenStrongerThanTheKeys) {
  loadCar();
  controls->setEnabled(true);
  Input::setAxis("Steer", -0.4F);
  Input::setAxis("Throttle", 0.7F);
  frames(1);
  EXPECT_FLOAT_EQ(car->input.steer, -0.4F);
  EXPECT_FLOAT_EQ(car->input.throttle, 0.7F);
  // The axis still says -0.4, so the result of 1.0 shows that the stronger source wins outright;
  // adding the two would give 0.6.
  Input::setKey(Key::Right, true);
  frames(1);
  EXPECT_FLOAT_EQ(car->input.steer, 1.0F);
}

TEST_F(DrivingControlsTest, SwitchingTheControlsOffLeavesAnEmptyInput) {
  loadCar();
  controls->setEnabled(true);
  Input::setKey(Key::Up, true);
  frames(1);
  EXPECT_FLOAT_EQ(car->input.throttle, 1.0F);
  controls->setEnabled(false);
  // No frame has run since the switch, so the input must be cleared by disabling itself, even
  // though Up is still held.
  EXPECT_FLOAT_EQ(car->input.throttle, 0.0F);
  frames(1);
  EXPECT_FLOAT_EQ(car->input.throttle, 0.0F);
}

// An L-shaped run: 60 m north, then 40 m east, with a wall straight ahead past the corner so that
// the car must turn there.
constexpr const char* kCornerWall = R"(,
  {"id": "wall", "name": "Wall", "transform": {"position": [0, 1.5, 75], "scale": [40, 3, 1]},
   "components": [{"type": "BoxCollider"}]})";

TEST_F(DrivingControlsTest, AutopilotDrivesRoundACornerToAPoint) {
  for (const char* prefab : {"sedan", "sports", "jeep", "pickup"}) {
    SCOPED_TRACE(prefab);
    loadCar(prefab, kCornerWall);
    controls->setEnabled(true);
    controls->setAutopilot(true);
    const glm::vec3 corner{0.0F, 0.0F, 60.0F};
    const glm::vec3 goal{40.0F, 0.0F, 60.0F};
    // The corner is the current target and the goal is given ahead as the one after it. The wall's
    // near face is at z = 74.5, which leaves 14.5 m past the corner.
    controls->setAutopilotTarget(corner);
    controls->setAutopilotNextTarget(goal);
    bool turned = false;
    const float t = runUntil(40.0F, [&] {
      // The flag makes the switch happen once. After it, the return line asks about arrival again
      // in the same call, so the answer must already be about the goal and not the corner.
      if (!turned && controls->autopilotArrived()) {
        turned = true;
        controls->setAutopilotTarget(goal);
      }
      return turned && controls->autopilotArrived();
    });
    EXPECT_TRUE(turned);
    EXPECT_LT(t, 20.0F);
    // Measured on the ground plane, since the height of the car's origin has no part in arriving.
    EXPECT_LT(glm::distance(glm::vec2(carPosition().x, carPosition().z), glm::vec2(goal.x, goal.z)),
              controls->arriveRadius + 0.1F);
    EXPECT_EQ(car->groundedWheels(), 4);
  }
}

TEST_F(DrivingControlsTest, AutopilotBacksOutWhenStuckAgainstAWall) {
  loadCar("sedan", R"(,
    {"id": "wall", "name": "Wall", "transform": {"position": [0, 1.5, 4], "scale": [20, 3, 1]},
     "components": [{"type": "BoxCollider"}]})");
  controls->setEnabled(true);
  controls->setAutopilot(true);
  // The target lies beyond the wall, slightly to the side: it drives into the wall first.
  controls->setAutopilotTarget({30.0F, 0.0F, 30.0F});
  bool reversed = false;
  const float t = runUntil(40.0F, [&] {
    // Backing out is only a phase of the run, so it is remembered once seen.
    reversed = reversed || controls->reversing();
    return controls->autopilotArrived();
  });
  EXPECT_TRUE(reversed);
  // A timed-out run returns exactly 40, so anything less means the car arrived.
  EXPECT_LT(t, 40.0F);
}

TEST_F(DrivingControlsTest, AutopilotWithoutTargetHoldsTheCar) {
  loadCar();
  controls->setEnabled(true);
  controls->setAutopilot(true);
  // The callback never ends the run, so the car is held for the whole two seconds.
  runUntil(2.0F, [] { return false; });
  EXPECT_TRUE(car->input.handbrake);
  EXPECT_FLOAT_EQ(car->input.throttle, 0.0F);
  EXPECT_NEAR(car->currentSpeed(), 0.0F, 0.5F);
}

TEST_F(DrivingControlsTest, ChaseCameraSitsBehindTheCarItFollows) {
  loadCar("sedan", R"(,
    {"id": "cam", "name": "Camera", "components": [{"type": "CarCamera", "distance": 6, "height": 2.5}]})");
  auto* cam = object("Camera").getComponent<engine::CarCamera>();
  car->input.throttle = 1.0F;
  car->input.steer = 0.3F;
  // Gives the camera time to settle behind a car that is speeding up and turning.
  frames(240);
  EXPECT_EQ(cam->currentTarget(), &object("Car")) << "follows the active car tagged Player";
  const engine::Transform& ct = object("Camera").transform();
  const engine::Transform& car_t = object("Car").transform();
  // Points from the camera to the car, so it lines up with the car's forward direction when the
  // camera is behind.
  const glm::vec3 back = car_t.position() - ct.position();
  // Heights are zeroed to compare headings only; 0.8 allows roughly 37 degrees of lag in the turn.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(back.x, 0, back.z)),
                     glm::normalize(glm::vec3(car_t.forward().x, 0, car_t.forward().z))),
            0.8F);
  EXPECT_NEAR(ct.position().y - car_t.position().y, 2.5F, 0.5F);
  EXPECT_GT(glm::dot(ct.forward(), glm::normalize(back)), 0.9F) << "looks at the car";
  // A revive far away: the camera jumps there at once.
  car->reviveAt({500.0F, 0.5F, 500.0F}, glm::quat(1, 0, 0, 0));
  frames(1);
  // Six metres back and 2.5 up is about 6.5 m, so 8 leaves a little slack, while a camera easing
  // over some 700 m would still be far off.
  EXPECT_LT(glm::distance(ct.position(), car_t.position()), 8.0F);
}

}  // namespace
