#include "engine/vehicle/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/app/input.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(DrivingControls)

namespace {

glm::vec3 flat(glm::vec3 v) {
  v.y = 0.0F;
  return v;
}

// Signed angle in degrees from the car's heading to a direction, positive to the right (+X).
float headingTo(const Transform& t, const glm::vec3& dir) {
  const glm::vec3 local = glm::inverse(t.rotation()) * dir;
  return glm::degrees(std::atan2(local.x, local.z));
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la < 1e-4F || lb < 1e-4F) return 0.0F;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0F, 1.0F)));
}

}  // namespace

void DrivingControls::fields(Fields& f) {
  f("car", car);
  f("autopilot", autopilot);
  f("autopilotMaxSpeed", autopilotMaxSpeed);
  f("arriveRadius", arriveRadius);
  f("cornerSpeed", cornerSpeed);
  f("arriveSpeed", arriveSpeed);
  f("autopilotNitro", autopilotNitro);
  f("stuckSeconds", stuckSeconds);
  f("reverseSeconds", reverseSeconds);
  f.state("hasAutopilotTarget", hasTarget_);
  f.state("autopilotTarget", target_);
}

void DrivingControls::awake() {
  if (!car) car = gameObject().getComponentInParent<CarController>();
}

CarController* DrivingControls::controlledCar() const {
  if (CarController* c = car.get()) return c;
  return gameObject().getComponentInParent<CarController>();
}

void DrivingControls::onDisable() {
  // Controls switched off (the level ended): the car is left with nobody pressing anything.
  if (CarController* c = controlledCar()) c->input = CarInput{};
}

void DrivingControls::setAutopilotTarget(const glm::vec3& point) {
  target_ = point;
  hasTarget_ = true;
  hasNext_ = false;
}

void DrivingControls::setAutopilotNextTarget(const glm::vec3& point) {
  next_ = point;
  hasNext_ = true;
}

void DrivingControls::clearAutopilotTarget() {
  hasTarget_ = false;
  hasNext_ = false;
}

bool DrivingControls::autopilotArrived() const {
  const CarController* c = controlledCar();
  if (!hasTarget_ || c == nullptr) return false;
  return glm::length(flat(target_ - c->transform().position())) <= arriveRadius;
}

void DrivingControls::update() {
  if (autopilot) return;
  if (CarController* c = controlledCar()) drivePlayer(*c);
}

void DrivingControls::fixedUpdate() {
  if (!autopilot) return;
  if (CarController* c = controlledCar()) driveAutopilot(*c, Time::fixedDeltaTime());
}

void DrivingControls::drivePlayer(CarController& c) {
  const float keySteer = (Input::getKey(Key::Right) || Input::getKey(Key::D) ? 1.0F : 0.0F) -
                         (Input::getKey(Key::Left) || Input::getKey(Key::A) ? 1.0F : 0.0F);
  const float keyThrottle = Input::getKey(Key::Up) || Input::getKey(Key::W) ? 1.0F : 0.0F;
  const float keyBrake = Input::getKey(Key::Down) || Input::getKey(Key::S) ? 1.0F : 0.0F;
  const bool space = Input::getKey(Key::Space);
  // Keys and the analogue controls (gamepad, touch) together: whichever asks for more wins.
  const float axisSteer = Input::axis("Steer");
  CarInput in;
  in.steer = std::clamp(std::abs(axisSteer) > std::abs(keySteer) ? axisSteer : keySteer, -1.0F, 1.0F);
  in.throttle = std::clamp(std::max(keyThrottle, Input::axis("Throttle")), 0.0F, 1.0F);
  in.brake = std::clamp(std::max({keyBrake, Input::axis("Brake"), space ? 1.0F : 0.0F}), 0.0F, 1.0F);
  in.handbrake = space;
  in.nitro = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift) || Input::axis("Nitro") > 0.5F;
  c.input = in;
}

void DrivingControls::driveAutopilot(CarController& c, float dt) {
  CarInput in;
  if (!hasTarget_) {
    in.handbrake = true;  // waits where it is (the brake pedal would back it up)
    c.input = in;
    return;
  }
  const Transform& t = c.transform();
  const glm::vec3 pos = t.position();
  const glm::vec3 toTarget = flat(target_ - pos);
  const float dist = glm::length(toTarget);
  const float angle = headingTo(t, toTarget);
  const float speed = c.currentSpeed();
  const float top = autopilotMaxSpeed > 0.0F ? std::min(autopilotMaxSpeed, c.maxSpeed) : c.maxSpeed;

  // The speed to carry now: lower for a sharp turn towards the target, and lower ahead of the
  // turn at the target (or on arrival there) once the distance left is the braking distance.
  const float turnNow = std::clamp((std::abs(angle) - 15.0F) / 75.0F, 0.0F, 1.0F);
  float wanted = top + (cornerSpeed - top) * turnNow;
  const float turnThere = hasNext_ ? angleBetween(toTarget, flat(next_ - target_)) : 180.0F;
  const float speedThere =
      hasNext_ ? top + (cornerSpeed - top) * std::clamp((turnThere - 15.0F) / 75.0F, 0.0F, 1.0F) : arriveSpeed;
  const float vNow = std::max(speed, 0.0F) / 3.6F;
  const float vThere = speedThere / 3.6F;
  const float brakingDistance = std::max(vNow * vNow - vThere * vThere, 0.0F) / (2.0F * 5.0F) + vNow * 0.3F;
  if (dist < brakingDistance + 2.0F) wanted = std::min(wanted, speedThere);

  if (reverseLeft_ > 0.0F) {
    // Backing out of where it got stuck, wheels turned the other way so the nose swings round.
    reverseLeft_ -= dt;
    in.brake = 1.0F;
    in.steer = reverseSteer_;
    c.input = in;
    return;
  }

  in.steer = std::clamp(angle / std::max(c.maxSteerAngle, 1.0F), -1.0F, 1.0F);
  const float error = wanted - speed;
  if (error > 0.0F) {
    in.throttle = std::clamp(error / 8.0F, 0.25F, 1.0F);
  } else if (error < -4.0F) {
    in.brake = std::clamp(-error / 25.0F, 0.2F, 1.0F);
  }
  in.nitro = autopilotNitro && std::abs(angle) < 6.0F && speed > cornerSpeed && wanted >= top - 1.0F &&
             dist > brakingDistance * 2.0F + 30.0F;

  // Pressing on without getting anywhere (a wall, a kerb): back out for a moment.
  if (in.throttle > 0.2F && std::abs(speed) < 3.0F) {
    stuckFor_ += dt;
    if (stuckFor_ >= stuckSeconds) {
      stuckFor_ = 0.0F;
      reverseLeft_ = reverseSeconds;
      reverseSteer_ = angle >= 0.0F ? -1.0F : 1.0F;
    }
  } else {
    stuckFor_ = 0.0F;
  }
  c.input = in;
}

}  // namespace engine
