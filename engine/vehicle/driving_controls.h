#pragma once
// DrivingControls feed a car's CarInput from the player or from the autopilot. In player mode it
// reads the keys (arrows or WASD steer and drive, Space brakes, Shift asks for nitro) and the
// analogue axes "Steer" (-1..1), "Throttle" and "Brake" (0..1) that a gamepad or the touch controls
// set, whichever is stronger. In autopilot mode it drives towards a target point set from outside
// (the game's own autopilot hands it one waypoint after another): it steers towards it, slows down
// for sharp turns and on arrival, uses nitro on straights when allowed, and backs out when stuck.
// Switching the component off leaves the car with an empty input.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"

namespace engine {

class CarController;

class DrivingControls : public Component {
  DRIVETIME_COMPONENT_TYPE(DrivingControls)

 public:
  // The car it drives: this object's (or an ancestor's) CarController when not set.
  ComponentRef<CarController> car;
  bool autopilot = false;
  // Autopilot tuning.
  float autopilotMaxSpeed = 0.0F;  // km/h; 0: the car's own top speed
  float arriveRadius = 4.0F;       // metres: closer than this the target counts as reached
  float cornerSpeed = 45.0F;       // km/h for a turn of 90 degrees or more
  float arriveSpeed = 35.0F;       // km/h at a target with no point after it
  bool autopilotNitro = true;      // nitro on straights, above the corner speed
  float stuckSeconds = 1.5F;       // barely moving for this long while driving means stuck
  float reverseSeconds = 1.2F;

  void fields(Fields& f) override;
  void awake() override;
  void onDisable() override;
  void update() override;
  void fixedUpdate() override;

  void setAutopilot(bool on) { autopilot = on; }
  void setAutopilotTarget(const glm::vec3& point);
  // The point after the target, if known: the autopilot brakes for the turn there in time.
  void setAutopilotNextTarget(const glm::vec3& point);
  void clearAutopilotTarget();
  [[nodiscard]] bool hasAutopilotTarget() const { return hasTarget_; }
  [[nodiscard]] const glm::vec3& autopilotTarget() const { return target_; }
  // The target is within arriveRadius (flat distance).
  [[nodiscard]] bool autopilotArrived() const;
  [[nodiscard]] bool reversing() const { return reverseLeft_ > 0.0F; }

  [[nodiscard]] CarController* controlledCar() const;

 private:
  void drivePlayer(CarController& c);
  void driveAutopilot(CarController& c, float dt);

  glm::vec3 target_{0.0F};
  glm::vec3 next_{0.0F};
  bool hasTarget_ = false;
  bool hasNext_ = false;
  float stuckFor_ = 0.0F;
  float reverseLeft_ = 0.0F;
  float reverseSteer_ = 0.0F;
};

}  // namespace engine
