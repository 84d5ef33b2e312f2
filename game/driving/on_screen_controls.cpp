/*
 * Each `update` turns the current touches into one `State`, passes it to the shared input as three
 * axes and the left Shift key, and keeps it for `paint`, which runs from the UI layer and shows
 * what is pressed. Both take their positions from `layoutFor`, so the touch areas sit where the
 * controls are drawn, and both ask for the scheme anew, so a changed setting needs no restart. The
 * wheel's angle and the finger that holds it last from one frame to the next.
 */
#include "game/driving/on_screen_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/app/input.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/ui_layers.h"
#include "engine/render/ui_scale.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "game/driving/angles.h"
#include "game/progress/game_manager.h"

DRIVETIME_REGISTER_COMPONENT(OnScreenControls)

using engine::Color;
using engine::Input;
using engine::Key;
using engine::Time;
using engine::Touch;
using engine::UiDrawList;
using engine::UiLayers;
using engine::UiQuad;
using engine::UiScale;
using engine::UiShape;
using engine::UiText;

namespace {
// Under the canvases, like the HUD: the level's panels cover the controls.
constexpr int kControlsLayer = -10;

// Screen y grows downwards, hence the minus: a point above the hub, (0, -1), gives 0 and one to
// its right, (1, 0), gives 90.
float angleOf(const glm::vec2& v) {
  return glm::degrees(std::atan2(v.x, -v.y));
}  // clockwise from up

}  // namespace

void OnScreenControls::fields(engine::Fields& f) {
  f("pauseButton", pauseButton);
  f("showNitro", showNitro);
  f("wheelMaxAngle", wheelMaxAngle);
  f.state("steer", state_.steer);
  f.state("throttle", state_.throttle);
  f.state("brake", state_.brake);
  f.state("nitro", state_.nitro);
}

TouchScheme OnScreenControls::activeScheme() {
  return GameManager::Instance().steeringControl ? TouchScheme::SteeringWheel : TouchScheme::Arrows;
}

void OnScreenControls::onEnable() {
  layer_ = UiLayers::add(kControlsLayer, [this](UiDrawList& list) { paint(list); });
}

void OnScreenControls::onDisable() {
  UiLayers::remove(layer_);
  layer_ = 0;
  // The shared input keeps what was last written, so a pedal held at this moment would stay down
  // after the controls are gone. If they were idle, the axes are left alone for other devices.
  if (wasActive_) {
    Input::setAxis("Steer", 0.0F);
    Input::setAxis("Throttle", 0.0F);
    Input::setAxis("Brake", 0.0F);
  }
  if (nitroHeld_) Input::setKey(Key::LeftShift, false);
  nitroHeld_ = false;
  wasActive_ = false;
  state_ = State{};
}

// Everything is placed from the bottom corners, so the controls stay under the thumbs on any
// canvas size. Neighbouring buttons have centres 2.3 radii apart, which leaves a gap of 0.3 radius
// between the circles.
OnScreenControls::Layout OnScreenControls::layoutFor(const glm::vec2& canvas) {
  Layout l;
  const float b = l.button;
  l.left = {40.0F + b, canvas.y - 40.0F - b};
  l.right = {40.0F + 3.3F * b, canvas.y - 40.0F - b};
  l.gas = {canvas.x - 40.0F - b, canvas.y - 40.0F - b};
  l.brake = {canvas.x - 40.0F - 3.3F * b, canvas.y - 40.0F - b};
  l.nitro = {canvas.x - 40.0F - b, canvas.y - 60.0F - 3.2F * b};
  l.wheel = {40.0F + l.wheelRadius, canvas.y - 30.0F - l.wheelRadius};
  return l;
}

void OnScreenControls::update() {
  // A hidden pause button (under a level's end panel) is not there to be pressed.
  // A gamepad plugged in or pulled out mid-level pauses too: the player's hands are off the car.
  const bool pausing = Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::P) || Input::gamepadsChanged();
  if (pausing && pauseButton && pauseButton->activeInHierarchy()) {
    if (auto* b = pauseButton->getComponent<engine::Button>()) b->click();
  }
  const UiScale ui = UiScale::current();
  const Layout l = layoutFor(ui.canvas);
  const TouchScheme s = activeScheme();
  State next;
  // Only the wheel's angle carries over, as it is turned in steps; the rest starts fresh, so
  // lifting a finger releases its control.
  next.wheelAngle = state_.wheelAngle;
  bool wheelHeld = false;
  auto near = [&](const glm::vec2& p, const glm::vec2& c, float r) { return glm::length(p - c) <= r; };
  for (const Touch& t : Input::touches()) {
    // A finger lifted this frame holds nothing: its pedal drops now, and the wheel starts to turn
    // back.
    if (t.phase == Touch::Phase::Ended) continue;
    const glm::vec2 p = t.position;
    // Larger than the drawn circle to forgive a near miss. At 1.15 radii the areas of two
    // neighbours, 2.3 radii apart, just meet; a larger factor would let one finger press both.
    const float hit = l.button * 1.15F;
    if (near(p, l.gas, hit)) next.throttle = 1.0F;
    if (near(p, l.brake, hit)) next.brake = 1.0F;
    if (showNitro && near(p, l.nitro, l.button * 0.9F)) next.nitro = true;
    if (s == TouchScheme::Arrows) {
      if (near(p, l.left, hit)) next.left = true;
      if (near(p, l.right, hit)) next.right = true;
    } else {
      const glm::vec2 off = p - l.wheel;
      if (t.id == wheelFinger_) {
        wheelHeld = true;
        // Turned step by step, so a finger going on round past the bottom keeps the wheel at its
        // stop instead of jumping to the other side.
        const float now = angleOf(off);
        // The wrapped step carries a finger across the bottom: from 175 to -175 degrees it is +10,
        // not -350.
        next.wheelAngle =
            std::clamp(next.wheelAngle + WrapDegrees(now - wheelGrabAngle_), -wheelMaxAngle, wheelMaxAngle);
        // Moves on even while the wheel is at its stop, so turning back answers at once: with a
        // limit of 120, a finger that went 50 too far and comes back 10 gives 110.
        wheelGrabAngle_ = now;
      } else if (t.phase == Touch::Phase::Began && glm::length(off) <= l.wheelRadius * 1.2F &&
                 glm::length(off) > 8.0F) {
        // Only a touch that begins on the wheel takes hold, and not within 8 units of the hub,
        // where a tiny movement would swing the angle widely. A second finger landing there takes
        // the wheel over without a jump, since only its later movement counts.
        wheelFinger_ = t.id;
        wheelHeld = true;
        wheelGrabAngle_ = angleOf(off);
      }
    }
  }
  if (s == TouchScheme::SteeringWheel) {
    if (!wheelHeld) {
      // Forgets the finger, so the wheel has to be grabbed anew by a touch that begins on it.
      wheelFinger_ = -1000;
      // A released wheel turns back to the middle, quickly, as a self-centring wheel would.
      const float back = 540.0F * Time::unscaledDeltaTime();
      // 540 degrees a second is 9 per frame at 60 frames a second; the max and min stop the wheel
      // at 0 instead of letting it swing past.
      next.wheelAngle =
          next.wheelAngle > 0.0F ? std::max(0.0F, next.wheelAngle - back) : std::min(0.0F, next.wheelAngle + back);
    }
    next.steer = std::clamp(next.wheelAngle / std::max(wheelMaxAngle, 1.0F), -1.0F, 1.0F);
  } else {
    // Keeps an angle left from the wheel scheme from counting as activity below.
    next.wheelAngle = 0.0F;
    // Both arrows held together cancel out to 0.
    next.steer = (next.right ? 1.0F : 0.0F) - (next.left ? 1.0F : 0.0F);
  }
  next.active = next.throttle > 0.0F || next.brake > 0.0F || next.left || next.right || wheelHeld ||
                std::abs(next.wheelAngle) > 0.01F;
  // `wasActive_` allows one more write after the last release, which puts the axes back to 0. From
  // then on nothing is written, so idle controls do not override a keyboard or gamepad.
  if (next.active || wasActive_) {
    Input::setAxis("Steer", next.steer);
    Input::setAxis("Throttle", next.throttle);
    Input::setAxis("Brake", next.brake);
  }
  // Written on a change only, so a Shift key held on a keyboard is not released by a button nobody
  // touches.
  if (next.nitro != nitroHeld_) {
    Input::setKey(Key::LeftShift, next.nitro);
    nitroHeld_ = next.nitro;
  }
  wasActive_ = next.active;
  state_ = next;
}

void OnScreenControls::paint(UiDrawList& list) const {
  if (Time::timeScale() <= 0.0F) return;
  const UiScale ui = UiScale::current();
  const float k = ui.scale;
  const Layout l = layoutFor(ui.canvas);
  auto button = [&](const glm::vec2& c, float r, bool pressed, const Color& color) {
    UiQuad q;
    q.min = (c - r) * k;
    q.max = (c + r) * k;
    q.shape = UiShape::Circle;
    // Opaque enough that the white labels read over any part of the world behind them.
    q.color = pressed ? Color{color.r * 0.8F, color.g * 0.8F, color.b * 0.8F, 0.95F}
                      : Color{color.r, color.g, color.b, 0.85F};
    q.outline = Color{1.0F, 1.0F, 1.0F, pressed ? 0.9F : 0.5F};
    q.outlineWidth = 3.0F * k;
    list.quad(q);
  };
  auto arrow = [&](const glm::vec2& c, float r, float rotation) {
    UiQuad q;
    q.min = (c - glm::vec2(r * 0.45F, r * 0.55F)) * k;
    q.max = (c + glm::vec2(r * 0.45F, r * 0.55F)) * k;
    q.shape = UiShape::Triangle;
    q.rotation = rotation;
    q.color = Color{1.0F, 1.0F, 1.0F, 0.9F};
    list.quad(q);
  };
  auto label = [&](const glm::vec2& c, float r, const char* text) {
    UiText t;
    t.text = text;
    t.min = (c - r) * k;
    t.max = (c + r) * k;
    t.pixelSize = 20.0F * k;
    t.color = Color::white();
    t.wrap = false;
    list.text(t);
  };
  const float r = l.button;
  if (activeScheme() == TouchScheme::Arrows) {
    button(l.left, r, state_.left, Color{0.15F, 0.15F, 0.2F, 1.0F});
    // The triangle points up at rotation 0, so a quarter turn either way makes the left and right
    // arrows.
    arrow(l.left, r, -90.0F);
    button(l.right, r, state_.right, Color{0.15F, 0.15F, 0.2F, 1.0F});
    arrow(l.right, r, 90.0F);
  } else {
    UiQuad rim;
    rim.min = (l.wheel - l.wheelRadius) * k;
    rim.max = (l.wheel + l.wheelRadius) * k;
    rim.shape = UiShape::Ring;
    rim.radius = 22.0F * k;
    rim.color = Color{0.12F, 0.12F, 0.15F, 0.75F};
    rim.outline = Color{1.0F, 1.0F, 1.0F, 0.5F};
    rim.outlineWidth = 2.0F * k;
    list.quad(rim);
    // The spokes and the top mark turn with the wheel.
    UiQuad spoke;
    spoke.min = (l.wheel - glm::vec2(l.wheelRadius - 14.0F, 8.0F)) * k;
    spoke.max = (l.wheel + glm::vec2(l.wheelRadius - 14.0F, 8.0F)) * k;
    spoke.rotation = state_.wheelAngle;
    spoke.color = Color{0.12F, 0.12F, 0.15F, 0.75F};
    list.quad(spoke);
    UiQuad mark;
    const float a = glm::radians(state_.wheelAngle);
    // A circle shows no rotation, so the mark is moved instead: (sin a, -cos a) is the top at 0
    // degrees and the right side at 90. The 11 units inwards are half the rim's 22, which centres
    // the mark on the ring.
    const glm::vec2 top = l.wheel + glm::vec2(std::sin(a), -std::cos(a)) * (l.wheelRadius - 11.0F);
    mark.min = (top - 9.0F) * k;
    mark.max = (top + 9.0F) * k;
    mark.shape = UiShape::Circle;
    mark.color = Color{1.0F, 0.8F, 0.2F, 0.95F};
    list.quad(mark);
  }
  button(l.brake, r, state_.brake > 0.0F, Color{0.7F, 0.16F, 0.14F, 1.0F});
  label(l.brake, r, "BRAKE");
  button(l.gas, r, state_.throttle > 0.0F, Color{0.08F, 0.38F, 0.2F, 1.0F});
  label(l.gas, r, "GAS");
  if (showNitro) {
    button(l.nitro, r * 0.8F, state_.nitro, Color{0.1F, 0.3F, 0.75F, 1.0F});
    label(l.nitro, r * 0.8F, "NITRO");
  }
}
