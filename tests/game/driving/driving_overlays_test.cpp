// The touch driving controls and the HUD, headless: what a finger on a control asks of the car,
// that an idle screen leaves a gamepad's axes alone, and what the HUD reads off the scene.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "game/driving/driving_hud.h"
#include "game/driving/on_screen_controls.h"
#include "game/gameplay/nitro_vanto.h"
#include "game/progress/game_manager.h"
#include "support/game_test.h"

namespace {

using engine::Input;
using engine::Touch;

class DrivingOverlays : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::RenderModule::install();
  }
  static void touch(std::vector<Touch> t) {
    Input::setTouches(std::move(t));
    frames(1);
  }
  static OnScreenControls& controls() {
    return *engine::GameObject::find("Controls")->getComponent<OnScreenControls>();
  }
};

constexpr const char* kControls = R"({"objects": [
  {"name": "Controls", "components": [{"type": "OnScreenControls"}]}]})";

TEST_F(DrivingOverlays, ArrowButtonsSteerAndPedalsDrive) {
  loadSceneText(kControls);
  const auto l = OnScreenControls::layoutFor({1280, 720});
  touch({{1, l.left, Touch::Phase::Began}, {2, l.gas, Touch::Phase::Began}});
  EXPECT_FLOAT_EQ(Input::axis("Steer"), -1.0F);
  EXPECT_FLOAT_EQ(Input::axis("Throttle"), 1.0F);
  EXPECT_FLOAT_EQ(Input::axis("Brake"), 0.0F);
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
  Input::setAxis("Steer", 0.6F);
  Input::setAxis("Throttle", 0.8F);
  frames(2);
  EXPECT_FLOAT_EQ(Input::axis("Steer"), 0.6F);
  EXPECT_FLOAT_EQ(Input::axis("Throttle"), 0.8F);
}

TEST_F(DrivingOverlays, SteeringWheelTurnsWithTheFingerAndCentresWhenLetGo) {
  // The player chose the steering wheel in the main menu.
  GameManager::Instance().steeringControl = true;
  loadSceneText(kControls);
  const auto l = OnScreenControls::layoutFor({1280, 720});
  const float r = l.wheelRadius * 0.8F;
  // Grab the top of the wheel and drag it to the right side: a quarter turn clockwise.
  touch({{7, l.wheel + glm::vec2(0, -r), Touch::Phase::Began}});
  touch({{7, l.wheel + glm::vec2(r, 0), Touch::Phase::Moved}});
  EXPECT_NEAR(controls().state().wheelAngle, 90.0F, 0.01F);
  EXPECT_NEAR(Input::axis("Steer"), 90.0F / controls().wheelMaxAngle, 1e-4F);
  // Past the stop: held at full lock.
  touch({{7, l.wheel + glm::vec2(0, r), Touch::Phase::Moved}});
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
  Input::setKey(engine::Key::Escape, true);
  frames(1);
  Input::beginFrame();
  frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DrivingOverlays, HudReadsDistanceAndBearingToTheNearestActiveTarget) {
  // Only the current objective's finish point is active.
  loadSceneText(R"({"objects": [
    {"id": "car", "name": "Car", "transform": {"position": [0, 0, 0]}},
    {"name": "Near", "transform": {"position": [10, 0, 10]}, "components": [{"type": "zelko_Finish"}]},
    {"name": "Far", "transform": {"position": [-100, 0, 0]}, "components": [{"type": "zelko_Finish"}]},
    {"name": "Hidden", "active": false, "transform": {"position": [1, 0, 0]}, "components": [{"type": "zelko_Finish"}]},
    {"name": "Hud", "components": [{"type": "DrivingHud", "car": "#car"}]}]})");
  frames(1);
  const auto& r = engine::GameObject::find("Hud")->getComponent<DrivingHud>()->reading();
  ASSERT_TRUE(r.hasCar);
  ASSERT_TRUE(r.hasTarget);
  EXPECT_NEAR(r.targetDistance, std::sqrt(200.0F), 1e-3F);
  EXPECT_NEAR(r.targetBearing, 45.0F, 1e-3F);
  // The car turns to face the target: straight ahead.
  engine::GameObject::find("Car")->transform().setEulerAngles({0, 45, 0});
  frames(1);
  EXPECT_NEAR(r.targetBearing, 0.0F, 1e-2F);
  EXPECT_LT(r.nitro, 0.0F) << "no nitro component, no gauge";
}

// The HUD knows the game's components by type: the nitro boost's reserve is the gauge, and the
// fail volumes are the map's red zones.
TEST_F(DrivingOverlays, HudShowsTheNitroReserveAndTheFailZones) {
  loadSceneText(R"({"objects": [
    {"id": "car", "name": "Car", "components": [{"type": "NitroVanto", "nitroCapacity": 0.4}]},
    {"name": "Water", "transform": {"position": [0, 0, 30]}, "components": [{"type": "zelko_Fail"}]},
    {"name": "Hud", "components": [{"type": "DrivingHud", "car": "#car", "showSpeedometer": false,
                                    "showArrow": false}]}]})");
  frames(1);
  const DrivingHud& hud = *engine::GameObject::find("Hud")->getComponent<DrivingHud>();
  EXPECT_NEAR(hud.reading().nitro, 0.4F, 0.01F);
  engine::GameObject::find("Car")->getComponent<NitroVanto>()->nitroCapacity = 0.25F;
  frames(1);
  EXPECT_NEAR(hud.reading().nitro, 0.25F, 0.01F) << "it follows the reserve, refilling";

  engine::UiDrawList list;
  hud.paint(list);
  const auto red = std::count_if(list.commands().begin(), list.commands().end(), [](const engine::UiCommand& c) {
    return c.kind == engine::UiCommand::Kind::Quad && c.quad.color.r > 0.8F && c.quad.color.g < 0.3F;
  });
  EXPECT_EQ(red, 1) << "one fail zone on the map";
}

}  // namespace
