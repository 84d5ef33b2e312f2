#pragma once
// Touch driving controls over the gameplay view, in the scheme the player chose in the main menu
// (GameManager's steeringControl):
// arrow buttons (left and right at the lower left, gas and brake at the lower right) or a
// steering wheel to turn with a finger, plus a nitro button and the pause key. They write the
// analogue axes "Steer", "Throttle" and "Brake" and hold the nitro key that the driving controls
// read, so keyboard and gamepad keep working beside them. Axes are written only while a finger
// is on a control and once when it lets go, so an idle touch screen never overrides a gamepad.
// Escape, P or a gamepad's Start click `pauseButton`.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/render/ui_draw_list.h"

enum class TouchScheme { Arrows, SteeringWheel };

class OnScreenControls : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(OnScreenControls)

 public:
  engine::ObjectRef pauseButton;
  bool showNitro = true;
  float wheelMaxAngle = 135.0F;  // degrees of wheel turn for full steering

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  // The scheme the player chose in the main menu.
  [[nodiscard]] static TouchScheme activeScheme();

  // What the controls ask for this frame.
  struct State {
    float steer = 0.0F;
    float throttle = 0.0F;
    float brake = 0.0F;
    bool nitro = false;
    bool left = false;
    bool right = false;
    float wheelAngle = 0.0F;  // degrees, clockwise
    bool active = false;      // a finger is on a control
  };
  [[nodiscard]] const State& state() const { return state_; }

  // Layout in canvas units (1280 x 720 reference, y down) for a canvas of this size.
  struct Layout {
    glm::vec2 left, right, gas, brake, nitro, wheel;
    float button = 60.0F;  // radius of the round buttons
    float wheelRadius = 110.0F;
  };
  [[nodiscard]] static Layout layoutFor(const glm::vec2& canvas);

  void paint(engine::UiDrawList& list) const;

 private:
  State state_;
  bool wasActive_ = false;
  bool nitroHeld_ = false;
  int wheelFinger_ = -1000;
  float wheelGrabAngle_ = 0.0F;  // the finger's angle about the wheel's centre at the last step
  int layer_ = 0;
};
