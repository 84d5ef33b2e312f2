#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/rewards/wheel_ticks.h"
#include "support/engine_test.h"

namespace {

class WheelTicksTest : public testing_support::EngineTest {};

TEST_F(WheelTicksTest, OneTickForEveryPegThatPassesThePointerEitherWay) {
  loadSceneText(R"({"objects": [
    {"id": "wheel", "name": "Wheel"},
    {"name": "Spin", "components": [{"type": "WheelTicks", "wheel": "#wheel", "pegs": 8}]}]})");
  auto& wheel = *engine::GameObject::find("Wheel");
  auto* ticks = engine::GameObject::find("Spin")->getComponent<WheelTicks>();
  frames(1);
  // Two whole turns at 30 degrees a frame: 16 pegs, across the Euler angles' wrap.
  for (int i = 0; i < 24; ++i) {
    wheel.transform().setRotation(wheel.transform().rotation() * engine::Transform::fromEuler({0.0F, 0.0F, 30.0F}));
    frames(1);
  }
  EXPECT_EQ(ticks->ticks(), 16);
  // Less than a peg's width back and forth on one side of a peg: silence.
  for (int i = 0; i < 6; ++i) {
    wheel.transform().setRotation(wheel.transform().rotation() *
                                  engine::Transform::fromEuler({0.0F, 0.0F, i % 2 == 0 ? 10.0F : -10.0F}));
    frames(1);
  }
  EXPECT_EQ(ticks->ticks(), 16);
}

}  // namespace
