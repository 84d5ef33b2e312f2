// The touch driving controls and the HUD, headless: what a finger on a control asks of the car,
// that an idle screen leaves a gamepad's axes alone, and what the HUD reads off the scene.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/driving_hud.h"
#include "engine/render/on_screen_controls.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "support/engine_test.h"

namespace {

using engine::Input;
using engine::OnScreenControls;
using engine::Touch;

// The render module is installed after the base set-up and before a test loads its scene, because
// the scenes below name its overlay components.
class DrivingOverlays : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RenderModule::install();
  }
  void TearDown() override {
    // The scheme provider is static, so without this the steering wheel chosen by one test would
    // still be in force in the next.
    OnScreenControls::setSchemeProvider(nullptr);
    EngineTest::TearDown();
  }
  // The list replaces the whole set of fingers: one left out has been lifted, and an empty list
  // lifts them all. The frame lets the controls act on it before the caller looks.
  static void touch(std::vector<Touch> t) {
    Input::setTouches(std::move(t));
    frames(1);
  }
  // Dereferences both lookups unchecked, so a scene with an object named "Controls" must be loaded
  // first.
  static OnScreenControls& controls() { return *engine::GameObject::find("Controls")->getComponent<OnScreenControls>(); }
};

constexpr const char* kControls = R"({"objects": [
  {"name": "Controls", "components": [{"type": "OnScreenControls", "scheme": "Arrows"}]}]})";

TEST_F(DrivingOverlays, ArrowButtonsSteerAndPedalsDrive) {
  loadSceneText(kControls);
  const auto l = OnScreenControls::layoutFor({1280, 720});
  touch({{1, l.left, Touch::Phase::Began}, {2, l.gas, Touch::Phase::Began}});
  EXPECT_FLOAT_EQ(Input::axis("Steer"), -1.0F);
  EXPECT_FLOAT_EQ(Input::axis("Throttle"), 1.0F);
  EXPECT_FLOAT_EQ(Input::axis("Brake"), 0.0F);
  // Finger 1 slides from left to right under the same id, so the steering flips from -1 to 1
  // without a release. Finger 2 is missing from the list, which lets go of the gas.
  touch({{1, l.right, Touch::Phase::Moved}, {3, l.brake, Touch::Phase::Began}, {4, l.nitro, Touch::Phase::Began}});
  EXPECT_FLOAT_EQ(Input::axis("Steer"), 1.0F);
  EXPECT_FLOAT_EQ(Input::axis("Brake"), 1.0F);
  EXPECT_TRUE(Input::getKey(engine::Key::LeftShift)) << "the nitro button holds the nitro key";
  touch({});
  EXPECT_FLOAT_EQ(Input::axis("Steer"), 0.0F) << "letting go releases once";
  EXPECT_FALSE(Input::getKey(engine::Key::LeftShift));
}

TEST_F(DrivingOverlays, IdleControlsLeaveAGamepadsAxesAlone) {
  loadSceneText(kControls);
  frames(1);
  // Stands in for a gamepad. If untouched controls wrote their zeros in each frame, both values
  // would be gone after the two frames below.
  Input::setAxis("Steer", 0.6F);
  Input::setAxis("Throttle", 0.8F);
  frames(2);
  EXPECT_FLOAT_EQ(Input::axis("Steer"), 0.6F);
  EXPECT_FLOAT_EQ(Input::axis("Throttle"), 0.8F);
}

TEST_F(DrivingOverlays, SteeringWheelTurnsWithTheFingerAndCentresWhenLetGo) {
  // The provider outranks the "Arrows" scheme written in the scene.
  OnScreenControls::setSchemeProvider([] { return engine::TouchScheme::SteeringWheel; });
  loadSceneText(kControls);
  const auto l = OnScreenControls::layoutFor({1280, 720});
  // At 0.8 of the radius the finger lands inside the rim. Screen y grows downwards, so (0, -r) is
  // the top.
  const float r = l.wheelRadius * 0.8F;
  // Grab the top of the wheel and drag it to the right side: a quarter turn clockwise.
  touch({{7, l.wheel + glm::vec2(0, -r), Touch::Phase::Began}});
  touch({{7, l.wheel + glm::vec2(r, 0), Touch::Phase::Moved}});
  EXPECT_NEAR(controls().state().wheelAngle, 90.0F, 0.01F);
  EXPECT_NEAR(Input::axis("Steer"), 90.0F / controls().wheelMaxAngle, 1e-4F);
  // Past the stop: held at full lock.
  touch({{7, l.wheel + glm::vec2(0, r), Touch::Phase::Moved}});
  // From the right over the bottom to the left adds two quarter turns, 270 degrees in all. An
  // angle taken from the finger's position alone would read as a left turn here.
  touch({{7, l.wheel + glm::vec2(-r, 0), Touch::Phase::Moved}});
  EXPECT_NEAR(Input::axis("Steer"), 1.0F, 1e-4F);
  touch({});
  frames(60);
  EXPECT_NEAR(Input::axis("Steer"), 0.0F, 1e-4F);
}

TEST_F(DrivingOverlays, PauseKeyClicksThePauseButton) {
  loadSceneText(R"({"objects": [
    {"id": "pause", "name": "Pause", "components": [{"type": "Button"}]},
    {"name": "Controls", "components": [{"type": "OnScreenControls", "pauseButton": "#pause"}]}]})");
  int clicks = 0;
  engine::GameObject::find("Pause")->getComponent<engine::Button>()->onClick.addListener([&] { ++clicks; });
  frames(1);
  // Escape stays down through both frames; the second must not count as another press.
  Input::setKey(engine::Key::Escape, true);
  frames(1);
  Input::beginFrame();
  frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DrivingOverlays, HudReadsDistanceAndBearingToTheNearestActiveTarget) {
  // Any component type can mark the target; the game uses its finish volume.
  loadSceneText(R"({"objects": [
    {"id": "car", "name": "Car", "transform": {"position": [0, 0, 0]}},
    {"name": "Near", "transform": {"position": [10, 0, 10]}, "components": [{"type": "SceneLighting"}]},
    {"name": "Far", "transform": {"position": [-100, 0, 0]}, "components": [{"type": "SceneLighting"}]},
    {"name": "Hidden", "active": false, "transform": {"position": [1, 0, 0]}, "components": [{"type": "SceneLighting"}]},
    {"name": "Hud", "components": [{"type": "DrivingHud", "car": "#car", "targetComponent": "SceneLighting"}]}]})");
  frames(1);
  // A reference, so the checks after the next frame read the updated values.
  const auto& r = engine::GameObject::find("Hud")->getComponent<engine::DrivingHud>()->reading();
  ASSERT_TRUE(r.hasCar);
  ASSERT_TRUE(r.hasTarget);
  // Near is sqrt(10² + 10²), about 14.1, away and Far is 100. Hidden, at distance 1, would win if
  // inactive objects counted.
  EXPECT_NEAR(r.targetDistance, std::sqrt(200.0F), 1e-3F);
  // Bearings run from the car's forward +z towards +x, so (10, 10) lies at 45 degrees; turning the
  // car by 45 leaves 0.
  EXPECT_NEAR(r.targetBearing, 45.0F, 1e-3F);
  // The car turns to face the target: straight ahead.
  engine::GameObject::find("Car")->transform().setEulerAngles({0, 45, 0});
  frames(1);
  EXPECT_NEAR(r.targetBearing, 0.0F, 1e-2F);
  EXPECT_LT(r.nitro, 0.0F) << "no nitro component, no gauge";
}

}  // namespace
