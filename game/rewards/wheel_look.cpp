/*
 * Tracks the wheel's z angle from frame to frame, kicks the pointer when a slice border is crossed
 * and turns it back towards rest. Separately it recolours the spin button and the labels when the
 * claim starts or ends. start must run before update, because it records the first angle and the
 * colours that are put back later.
 */
#include "game/rewards/wheel_look.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/rewards/timed_reward.h"

DRIVETIME_REGISTER_COMPONENT(WheelLook)

void WheelLook::fields(engine::Fields& f) {
  f("wheel", wheel);
  f("pointer", pointer);
  f("pegs", pegs);
  f("kickDegrees", kickDegrees);
  f("returnDegreesPerSecond", returnDegreesPerSecond);
  f("claim", claim);
  f("spinButtonImage", spinButtonImage);
  f("spinButtonLabel", spinButtonLabel);
  f("readyLabel", readyLabel);
  f("greyTint", greyTint);
  f("greyText", greyText);
}

float WheelLook::wheelAngle() const {
  return wheel ? wheel->transform().eulerAngles().z : 0.0F;
}

void WheelLook::start() {
  lastAngle_ = wheelAngle();
  if (auto* img = spinButtonImage.get()) buttonColor_ = img->color;
  if (auto* l = spinButtonLabel.get()) labelColor_ = l->color;
  if (auto* l = readyLabel.get()) readyColor_ = l->color;
}

void WheelLook::update() {
  // Pegs sit at the slice borders; a peg passes the pointer when the angle crosses a border.
  const float angle = wheelAngle();
  // Takes the short way round: from 350 to 10 degrees the difference of -340 becomes 20.
  float moved = std::remainder(angle - lastAngle_, 360.0F);
  if (pegs > 0 && moved != 0.0F) {
    const float step = 360.0F / static_cast<float>(pegs);
    const auto before = static_cast<long long>(std::floor(lastAngle_ / step));
    // Adding the movement keeps the angle unwrapped: with 8 pegs, 350 to 370 goes from slice 7 to
    // 8. Several borders passed in one frame count as one tick.
    const auto after = static_cast<long long>(std::floor((lastAngle_ + moved) / step));
    if (before != after) {
      ++ticks_;
      deflection_ = moved > 0.0F ? kickDegrees : -kickDegrees;
    }
  }
  lastAngle_ = angle;
  const float back = returnDegreesPerSecond * engine::Time::deltaTime();
  // Snaps to zero once the rest is within one frame's return, so the pointer never swings past.
  deflection_ = std::abs(deflection_) <= back ? 0.0F : deflection_ - std::copysign(back, deflection_);
  if (pointer) pointer->transform().setLocalRotation(engine::Transform::fromEuler({0.0F, 0.0F, deflection_}));

  const bool busy = claim && claim->claiming();
  if (busy != greyed_) {
    greyed_ = busy;
    if (auto* img = spinButtonImage.get()) img->color = busy ? greyTint : buttonColor_;
    if (auto* l = spinButtonLabel.get()) l->color = busy ? greyText : labelColor_;
    if (auto* l = readyLabel.get()) l->color = busy ? greyText : readyColor_;
  }
}
