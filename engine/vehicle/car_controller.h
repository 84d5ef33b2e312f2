#pragma once
// A CarController drives a car on the raycast vehicle of its object's Rigidbody: four (or more)
// wheels whose suspension rays find the ground, an engine force, brakes and steering. Its firm rule:
// it only reads `input` (written by whoever drives) in its fixed step and turns that into wheel
// forces; it never reads keys. The catalogue attributes Speed, Handling and Acceleration (0..100)
// give the top speed, the steering and the engine force; `maxSpeed` may then be read and written
// at any time (the nitro boost raises it). Speeds are in km/h.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/vehicle/car_input.h"
#include "engine/vehicle/wheel_settings.h"

namespace engine {

class Rigidbody;
struct Surface;

class CarController : public Component {
  DRIVETIME_COMPONENT_TYPE(CarController)

 public:
  CarController();
  ~CarController() override;

  // Catalogue attributes, 0..100.
  int Speed = 50;
  int Handling = 50;
  int Acceleration = 50;
  // Top speed in km/h; authored 0 means "from Speed" (100 km/h at 0 .. 220 km/h at 100).
  float maxSpeed = 0.0F;
  std::vector<WheelSettings> wheels;
  // Suspension, in metres and the vehicle model's own units.
  float suspensionRestLength = 0.35F;
  float suspensionStiffness = 40.0F;
  float suspensionCompression = 2.4F;
  float suspensionDamping = 3.2F;
  float maxSuspensionTravel = 0.3F;  // metres
  float wheelFriction = 2.2F;        // grip of the tyres
  float rollInfluence = 0.05F;       // 0 keeps the car from rolling over in turns
  float brakeDeceleration = 10.0F;   // metres a second squared at full brake
  float reverseSpeed = 25.0F;        // km/h
  // Authored 0 means "from Handling" (at 0: 24 degrees, turning slowly; at 100: 38, quickly).
  float maxSteerAngle = 0.0F;  // degrees
  float steerSpeed = 0.0F;     // steer fractions a second

  CarInput input;

  void fields(Fields& f) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;

  // Along the car's forward axis, km/h: negative while it rolls backwards.
  [[nodiscard]] float currentSpeed() const;
  // The top speed in km/h: `maxSpeed` once set (by the author, awake or a boost), else the one
  // the Speed attribute gives.
  [[nodiscard]] float topSpeed() const { return maxSpeed > 0.0F ? maxSpeed : topSpeedFor(Speed); }
  // 100 km/h at Speed 0 .. 220 km/h at Speed 100 (clamped to that range).
  [[nodiscard]] static float topSpeedFor(int speedAttribute);
  // The engine force at full throttle in newtons, and the current steering angle in degrees.
  [[nodiscard]] float engineForce() const;
  [[nodiscard]] float steerAngle() const { return steerAngle_; }
  [[nodiscard]] int groundedWheels() const;
  // What wheel i stands on after the last step; nullptr while it is in the air.
  [[nodiscard]] const Surface* surfaceUnder(std::size_t i) const;
  // Wheel i's centre in world space and its spin about its axle in radians (for drawing).
  [[nodiscard]] glm::vec3 wheelPosition(std::size_t i) const;
  [[nodiscard]] float wheelSpin(std::size_t i) const;

  // Brakes every wheel and cuts the engine, whatever the input says, until release().
  void stop();
  void release();
  [[nodiscard]] bool stopped() const { return stopped_; }
  // Puts the car at a pose, standing still with its wheels settled, and releases it.
  void reviveAt(const glm::vec3& position, const glm::quat& rotation);

 private:
  // The Bullet vehicle behind the car, while it is in a world.
  struct Vehicle;
  void applyAttributes();
  void buildVehicle();
  void dropVehicle();

  float steerAngle_ = 0.0F;
  float steerInput_ = 0.0F;
  bool stopped_ = false;
  bool lastNitro_ = false;
  bool attributesApplied_ = false;
  std::unique_ptr<Vehicle> vehicle_;
};

}  // namespace engine
