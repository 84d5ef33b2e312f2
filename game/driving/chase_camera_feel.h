#pragma once
// What makes the chase camera feel like speed, beside the CarCamera on the same object: the field
// of view widens with the car's speed and more while its nitro burns, the picture trembles a little
// near the top speed, and the motion blur's strength (FastMotionBlur's Distance) grows from
// `blurFromKmh` to `blurFullKmh`, so a player notices it above 100 km/h. It runs in lateUpdate after
// the CarCamera has placed and aimed the camera; the tremble turns the camera only, so the
// CarCamera's easing never sees it. Everything eases on game time and holds while the game is paused.
#include "engine/core/component.h"

class ChaseCameraFeel : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(ChaseCameraFeel)
 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void lateUpdate() override;

  float speedFov = 10.0F;      // degrees added at the car's own top speed
  float nitroFov = 8.0F;       // further degrees while the nitro burns
  float fovSmoothing = 3.0F;   // per second
  float shakeFrom = 0.9F;      // share of the top speed where the tremble starts
  float shakeDegrees = 0.35F;  // its size at the top speed
  float blurAtRest = 0.1F;
  float blurAtSpeed = 0.7F;
  float blurFromKmh = 60.0F;
  float blurFullKmh = 140.0F;

  [[nodiscard]] float baseFov() const { return baseFov_; }
  [[nodiscard]] float shake() const { return shake_; }

 private:
  float baseFov_ = 60.0F;
  float fov_ = 60.0F;
  float shake_ = 0.0F;
  float ownTopSpeed_ = 0.0F;
  double clock_ = 0.0;
};
