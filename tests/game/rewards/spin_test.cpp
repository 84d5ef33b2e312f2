/*
 * Runs RotatingSpin and PunchingSpin in small scenes built from JSON and checks which index they
 * report and when. A builder loads the scene and subscribes to the spin's completion signal;
 * spinToTheEnd then starts a spin and steps frames until a report arrives. The shortest and
 * longest duration are equal in both scenes, so the length of a spin is fixed and the expected
 * index can be worked out by hand.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/rewards/punching_spin.h"
#include "game/rewards/rotating_spin.h"
#include "support/game_test.h"

namespace {

class SpinTest : public testing_support::GameTest {
 protected:
  // A wheel resting at `angle` degrees; with no speed it stops where it rests.
  RotatingSpin& rotatingWheel(int slices, float angle, float speed = 0.0F, float acceleration = 0.0F) {
    // Doubled braces stand for literal ones in fmt. The arguments follow the placeholders in the
    // text, with the angle last, not the parameter order of this method.
    loadSceneText(fmt::format(R"({{"objects": [{{"id": "spinner", "name": "Spinner",
      "components": [{{"type": "RotatingSpin", "Circle": "#wheel", "NumberOfSlices": {}, "minTime": 1.5,
                       "maxTime": 1.5, "currentSpeed": {}, "acceleration": {}}}],
      "children": [{{"id": "wheel", "name": "Wheel", "transform": {{"rotation": [0, 0, {}]}}}}]}}]}})",
                              slices, speed, acceleration, angle));
    return record(*engine::GameObject::find("Spinner")->getComponent<RotatingSpin>());
  }
  PunchingSpin& tileWheel(float duration) {
    std::string tiles;
    std::string refs;
    for (int i = 0; i < 6; ++i) {
      tiles += fmt::format(R"({}{{"id": "t{}", "name": "Tile{}"}})", i == 0 ? "" : ", ", i, i);
      refs += fmt::format(R"({}"#t{}")", i == 0 ? "" : ", ", i);
    }
    loadSceneText(fmt::format(R"({{"objects": [{{"id": "spinner", "name": "Spinner",
      "components": [{{"type": "PunchingSpin", "Hexas": [{}], "time": 0.5, "minTime": {}, "maxTime": {}}}],
      "children": [{}]}}]}})",
                              refs, duration, duration, tiles));
    return record(*engine::GameObject::find("Spinner")->getComponent<PunchingSpin>());
  }
  template <class Spin>
  Spin& record(Spin& spin) {
    // Call this once per wheel: a second subscription would record each report twice. The time
    // kept is relative to spunAt, so it is only meaningful for spins started by spinToTheEnd.
    spin.OnSpinCompleted.subscribe([this](int index) {
      reports.push_back(index);
      reportedAt = engine::Time::time() - spunAt;
    });
    return spin;
  }
  // Starts a spin and runs frames until it reports, noting which tiles got a punch, in order.
  void spinToTheEnd(BaseSpin& spin) {
    const auto before = reports.size();
    punched.clear();
    spunAt = engine::Time::time();
    std::vector<bool> was(6, false);
    auto notePunches = [&] {
      for (int i = 0; i < 6; ++i) {
        auto* tile = engine::GameObject::find("Tile" + std::to_string(i));
        const bool now = tile != nullptr && engine::Tween::isTweening(tile->transform());
        // Only the change from still to tweening counts, so a punch that lasts many frames is
        // noted once.
        if (now && !was[static_cast<std::size_t>(i)]) punched.push_back(i);
        was[static_cast<std::size_t>(i)] = now;
      }
    };
    spin.MakeASpin();
    notePunches();
    // The limit of 600 frames makes a spin that never reports fail the caller's checks instead of
    // hanging the test.
    for (int frame = 0; frame < 600 && reports.size() == before; ++frame) {
      frames(1);
      notePunches();
    }
  }

  std::vector<int> reports;
  std::vector<int> punched;
  double spunAt = 0.0;
  double reportedAt = 0.0;
};

// The wheel stands still, so the resting angle alone decides. Five slices are 72 degrees wide, and
// 100 lies between 72 and 144: index 1. The seven-slice cases fit a width of 51 whole degrees: 7 *
// 51 = 357, so 356 is still in slice 6 while 358 is past the last slice and reports 0.
TEST_F(SpinTest, TheWheelReportsTheSliceItsAngleLiesIn) {
  struct Case {
    int slices;
    float angle;
    int index;
  };
  // Boundaries match no slice and report 0, also where the angle read back from the wheel's
  // rotation comes out a few millionths of a degree off (45 and 225 on eight slices).
  for (const Case c : {Case{5, 100.0F, 1}, Case{5, 359.5F, 4}, Case{5, 72.0F, 0}, Case{5, 0.0F, 0}, Case{5, 144.5F, 2},
                       Case{5, 144.0F, 0}, Case{8, 45.0F, 0}, Case{8, 225.0F, 0}, Case{8, 200.0F, 4},
                       Case{7, 358.0F, 0}, Case{7, 356.0F, 6}, Case{1, 200.0F, 0}, Case{0, 10.0F, 0}}) {
    SCOPED_TRACE(fmt::format("{} slices at {} degrees", c.slices, c.angle));
    reports.clear();
    spinToTheEnd(rotatingWheel(c.slices, c.angle));
    EXPECT_EQ(reports, std::vector<int>{c.index});
  }
}

TEST_F(SpinTest, TheWheelTurnsAtItsSpeedForTheDurationThenSettlesForASecond) {
  auto& spin = rotatingWheel(5, 0.0F, 60.0F);  // about 90 degrees in 1.5 s: the second slice
  spinToTheEnd(spin);
  EXPECT_EQ(reports, std::vector<int>{1});
  // 1.5 s of turning plus 1 s of settling.
  EXPECT_NEAR(reportedAt, 2.5, 0.05);
  EXPECT_FLOAT_EQ(spin.currentSpeed, 60.0F);  // nothing resets the speed: the next spin goes on from it
  spinToTheEnd(spin);
  EXPECT_EQ(reports, (std::vector<int>{1, 2}));  // 180 degrees
}

TEST_F(SpinTest, TheWheelSpeedsUpForHalfTheSpinAndSlowsDownForTheOtherHalf) {
  auto& spin = rotatingWheel(5, 0.0F, 0.0F, 40.0F);
  spin.MakeASpin();
  // Half of the 1.5 s spin: 40 * 0.75 = 30 degrees per second at the peak.
  seconds(0.75F);
  const float peak = spin.currentSpeed;
  EXPECT_NEAR(peak, 30.0F, 1.0F);
  // Now 1.75 s in, past the end of turning, so the second half has taken the speed back to about
  // 0.
  seconds(1.0F);
  EXPECT_NEAR(spin.currentSpeed, 0.0F, 1.0F);
  EXPECT_LT(spin.currentSpeed, peak);
}

TEST_F(SpinTest, ASecondRequestDuringASpinIsRefused) {
  auto& spin = rotatingWheel(5, 100.0F);
  spin.MakeASpin();
  seconds(2.0F);  // spinning done, settling
  EXPECT_TRUE(spin.isSpinning());
  spin.MakeASpin();
  // A second spin begun at 2.0 s would report at 4.5 s, inside this wait.
  seconds(3.0F);
  EXPECT_EQ(reports, std::vector<int>{1});
  EXPECT_FALSE(spin.isSpinning());
  spin.MakeASpin();  // once reported, the wheel spins again
  seconds(3.0F);
  EXPECT_EQ(reports, (std::vector<int>{1, 1}));
}

TEST_F(SpinTest, TheTileWheelPunchesFromWhereItStoppedAndReportsTheTileAfterTheLastPunch) {
  auto& spin = tileWheel(1.2F);
  spinToTheEnd(spin);  // from tile 0: 0, 1, 2 punched, 3 reported
  EXPECT_EQ(punched, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(reports, std::vector<int>{3});
  spinToTheEnd(spin);
  // The spin starts at the resting tile 3 but goes on from tile 1. Punches fall at 0, 0.5 and 1.0
  // s; the step at 1.5 s is past the 1.2 s duration, so it reports tile 3 instead of punching it.
  EXPECT_EQ(punched, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(reports, (std::vector<int>{3, 3}));
  EXPECT_NEAR(reportedAt, 1.5, 0.05);
}

TEST_F(SpinTest, ATileSpinShorterThanOneStepReportsTileOne) {
  auto& spin = tileWheel(1.2F);
  spinToTheEnd(spin);
  // With 0.3 s the first step, at 0.5 s, is already past the end: only the resting tile 3 is
  // punched and the next in line, tile 1, is reported.
  spin.minTime = spin.maxTime = 0.3F;
  spinToTheEnd(spin);
  EXPECT_EQ(punched, std::vector<int>{3});
  EXPECT_EQ(reports, (std::vector<int>{3, 1}));
  EXPECT_NEAR(reportedAt, 0.5, 0.05);
}

}  // namespace
