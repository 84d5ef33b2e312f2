#pragma once
// What the driver asks of a car this moment. Whoever drives (keyboard, touch, gamepad, the
// autopilot, a test) writes it; the CarController reads it in its fixed step. Nothing else.
namespace engine {

class Fields;

struct CarInput {
  float steer = 0.0F;     // -1 full left .. 1 full right
  float throttle = 0.0F;  // 0..1; with the car standing or rolling back, brake pressed alone reverses
  float brake = 0.0F;     // 0..1
  bool handbrake = false;
  bool nitro = false;

  void fields(Fields& f);
};

}  // namespace engine
