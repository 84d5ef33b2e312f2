/*
 * Drives the cars' own prefabs in simulated time and checks that they stand, accelerate, steer,
 * brake, stop and revive within set limits. Each test loads a car, writes to car->input, lets the
 * simulation run with steps or runUntil, and then reads speed, position and heading. Input stays
 * as it was set until a test replaces it, so several tests clear it before the next phase.
 */
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "vehicle_fixture.h"

using vehicle_test::VehicleTest;

namespace {

class CarControllerTest : public VehicleTest {};

TEST_F(CarControllerTest, EveryCarStandsOnItsFourWheels) {
  for (const char* prefab : {"sedan", "sports", "jeep", "pickup"}) {
    SCOPED_TRACE(prefab);
    loadCar(prefab);
    // The first 50 steps let the springs settle; the height is then compared across 50 more, which
    // would show a car that still sinks or bounces.
    steps(50);
    EXPECT_EQ(car->groundedWheels(), 4);
    EXPECT_NEAR(car->currentSpeed(), 0.0F, 0.5F);
    EXPECT_NEAR(signedYaw(), 0.0F, 0.5F);
    const float y = carPosition().y;
    steps(50);
    EXPECT_NEAR(carPosition().y, y, 0.01F) << "at rest on its springs";
    EXPECT_TRUE(object("Car").compareTag("Player"));
  }
}

TEST_F(CarControllerTest, FullThrottleReachesTopSpeedAndTheCarsDiffer) {
  std::map<std::string, float> toHundred;
  for (const char* prefab : {"sedan", "sports", "jeep", "pickup"}) {
    SCOPED_TRACE(prefab);
    loadCar(prefab);
    car->input.throttle = 1.0F;
    // Ends as soon as the car is at 100 km/h, with 30 as the time limit; the result is kept for
    // comparing the cars after the loop.
    toHundred[prefab] = runUntil(30.0F, [&] { return car->currentSpeed() >= 100.0F; });
    float best = 0.0F;
    // The condition is never true, so the run takes its full time and serves to record the highest
    // speed.
    runUntil(25.0F, [&] {
      best = std::max(best, car->currentSpeed());
      return false;
    });
    // The limits follow each car's own maxSpeed: for 120 the best speed must lie between 110.4 and
    // 123.6.
    EXPECT_GE(best, car->maxSpeed * 0.92F);
    EXPECT_LE(best, car->maxSpeed * 1.03F);
    EXPECT_NEAR(car->currentSpeed(), car->maxSpeed, car->maxSpeed * 0.08F) << "holds its top speed";
    EXPECT_LT(std::abs(carPosition().x), 5.0F) << "drives straight";
  }
  EXPECT_LT(toHundred["sports"], toHundred["sedan"]);
  EXPECT_LT(toHundred["sedan"], toHundred["pickup"]);
  EXPECT_LT(toHundred["sports"], 8.0F);
}

TEST_F(CarControllerTest, SteeringTurnsTheCarTowardsItsSide) {
  for (const float steer : {1.0F, -1.0F}) {
    SCOPED_TRACE(steer);
    loadCar();
    car->input.throttle = 0.5F;
    car->input.steer = steer;
    runUntil(2.5F, [] { return false; });
    // Positive steer turns right, towards +X, and the heading swings the same way.
    EXPECT_GT(carPosition().x * steer, 3.0F);
    EXPECT_GT(signedYaw() * steer, 45.0F);
    EXPECT_EQ(car->groundedWheels(), 4) << "no roll-over";
  }
}

TEST_F(CarControllerTest, BrakeStopsThenReverses) {
  loadCar();
  car->input.throttle = 1.0F;
  runUntil(20.0F, [&] { return car->currentSpeed() >= 80.0F; });
  // A fresh CarInput drops the throttle, so that only the brake acts from here on.
  car->input = engine::CarInput{};
  car->input.brake = 1.0F;
  const float z0 = carPosition().z;
  const float t = runUntil(10.0F, [&] { return car->currentSpeed() <= 0.5F; });
  EXPECT_LT(t, 4.0F);
  EXPECT_LT(carPosition().z - z0, 45.0F) << "stopping distance from 80 km/h";
  // The brake is still held from above, and from a standstill the same input now drives the car
  // backwards.
  runUntil(6.0F, [] { return false; });
  EXPECT_LT(car->currentSpeed(), -10.0F) << "holding the brake at a standstill backs up";
  // currentSpeed is negative in reverse while reverseSpeed is a positive limit, hence the minus
  // sign; 2 km/h over it is allowed.
  EXPECT_GE(car->currentSpeed(), -car->reverseSpeed - 2.0F);
}

TEST_F(CarControllerTest, StopHoldsTheCarWhateverTheInputAndReviveResets) {
  loadCar();
  car->input.throttle = 1.0F;
  runUntil(10.0F, [&] { return car->currentSpeed() >= 60.0F; });
  car->stop();
  // The throttle is still at 1 here, so the car has to come to rest and stay there against it.
  runUntil(5.0F, [] { return false; });
  EXPECT_NEAR(car->currentSpeed(), 0.0F, 0.5F);
  EXPECT_TRUE(car->stopped());

  car->reviveAt({10.0F, 0.6F, 10.0F}, engine::Transform::fromEuler({0.0F, 90.0F, 0.0F}));
  EXPECT_FALSE(car->stopped());
  EXPECT_EQ(object("Car").getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0F));
  // The old throttle would drive the revived car away from the spot being checked.
  car->input = engine::CarInput{};
  steps(60);
  EXPECT_NEAR(carPosition().x, 10.0F, 0.1F);
  EXPECT_NEAR(carPosition().z, 10.0F, 0.1F);
  EXPECT_NEAR(carYaw(), 90.0F, 1.0F);
  EXPECT_EQ(car->groundedWheels(), 4);
}

TEST_F(CarControllerTest, HighDragBrakesARollingCar) {
  loadCar();
  car->input.throttle = 1.0F;
  runUntil(20.0F, [&] { return car->currentSpeed() >= 100.0F; });
  car->input = engine::CarInput{};
  // With the input cleared, there is no braking from the pedal, and the raised drag has to slow
  // the car from 100 to 1 km/h in under 2 seconds.
  object("Car").getComponent<engine::Rigidbody>()->setDrag(5.0F);
  const float t = runUntil(10.0F, [&] { return car->currentSpeed() <= 1.0F; });
  EXPECT_LT(t, 2.0F);
}

TEST_F(CarControllerTest, TopSpeedCanBeRaisedAndLowered) {
  loadCar();
  // The car's nitro boost puts its own top speed back every step; this test sets it alone.
  object("Car").getComponentByName("NitroVanto")->setEnabled(false);
  car->maxSpeed = 60.0F;
  car->input.throttle = 1.0F;
  runUntil(20.0F, [] { return false; });
  EXPECT_NEAR(car->currentSpeed(), 60.0F, 4.0F);
  car->maxSpeed = 120.0F;
  runUntil(20.0F, [] { return false; });
  EXPECT_NEAR(car->currentSpeed(), 120.0F, 6.0F);
  // The throttle stays at 1, so the car must lose speed because of the lower limit alone.
  car->maxSpeed = 60.0F;
  runUntil(10.0F, [] { return false; });
  EXPECT_NEAR(car->currentSpeed(), 60.0F, 4.0F) << "eases back down";
}

TEST_F(CarControllerTest, NothingMovesWhileTimeStandsStill) {
  loadCar();
  car->input.throttle = 1.0F;
  runUntil(3.0F, [] { return false; });
  const glm::vec3 p = carPosition();
  engine::Time::setTimeScale(0.0F);
  frames(120);
  // The comparison is exact, because at time scale 0 not even a small movement is allowed, though
  // the throttle is on and the car was moving.
  EXPECT_EQ(carPosition(), p);
  // The time scale belongs to engine::Time and not to the car, so it is put back to 1.
  engine::Time::setTimeScale(1.0F);
}

}  // namespace
