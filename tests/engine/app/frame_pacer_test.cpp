// Frame pacing on a made-up clock: cheap frames are held to the 60 Hz grid, late ones are not
// caught up, a swap that already waits for the display is never held, a new period holds from the
// next frame, and each frame's work is told apart from its wait.
#include "engine/app/frame_pacer.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs frames of the given work through the pacer the way the window backend does (work, present,
// wait until the pacer's moment plus `overshoot`, begin) and returns their timings.
std::vector<engine::FrameTiming> run(engine::FramePacer& pacer, const std::vector<double>& work,
                                     double overshoot = 0.0) {
  double now = 100.0;
  (void)pacer.begins(now);
  std::vector<engine::FrameTiming> out;
  for (double w : work) {
    now += w;
    const double next = pacer.presented(now);
    if (next > now) now = next + overshoot;
    out.push_back(pacer.begins(now));
  }
  return out;
}

TEST(FramePacer, HoldsCheapFramesToTheGridAndTellsWorkFromWait) {
  engine::FramePacer pacer(kPeriod);
  const auto t = run(pacer, std::vector<double>(10, 0.004));
  for (const auto& f : t) {
    EXPECT_NEAR(f.interval, kPeriod, 1e-9);
    EXPECT_NEAR(f.busy, 0.004, 1e-9);
  }
}

TEST(FramePacer, LateFramesAreNotCaughtUp) {
  engine::FramePacer pacer(kPeriod);
  // A 40 ms frame, then cheap ones: the next frames get a full period each, not a burst of
  // short ones to make up for the late frame.
  const auto t = run(pacer, {0.004, 0.040, 0.004, 0.004});
  EXPECT_NEAR(t[1].interval, 0.040, 1e-9);
  EXPECT_NEAR(t[1].busy, 0.040, 1e-9);
  EXPECT_NEAR(t[2].interval, kPeriod, 1e-9);
  EXPECT_NEAR(t[3].interval, kPeriod, 1e-9);
}

TEST(FramePacer, NeverHoldsAFrameThatIsAlreadyDue) {
  // A swap that waits for the display brings each frame back on its period (give or take the
  // display's own clock): the pacer must add nothing, or it would eat into the next frame's
  // time. Also a frame just under the period: too short a wait to sleep for.
  struct Case {
    const char* what;
    double work;
  };
  for (const Case& c : {Case{"a display a little slower than 60 Hz", kPeriod * 1.001},
                        Case{"a display a little faster", kPeriod * 0.9999},
                        Case{"a frame just under the period", kPeriod - engine::FramePacer::kMinWait / 2}}) {
    engine::FramePacer pacer(kPeriod);
    for (const auto& f : run(pacer, std::vector<double>(200, c.work))) {
      EXPECT_NEAR(f.interval, c.work, 1e-9) << c.what;
      EXPECT_NEAR(f.busy, f.interval, 1e-9) << c.what;
    }
  }
}

TEST(FramePacer, AWakeUpThatOvershootsIsTakenBackFromTheNextWait) {
  engine::FramePacer pacer(kPeriod);
  const auto t = run(pacer, std::vector<double>(60, 0.004), 0.0005);
  double total = 0.0;
  for (const auto& f : t) total += f.interval;
  // 60 frames on the grid are one second; only the last overshoot is left over.
  EXPECT_NEAR(total, 1.0, 0.001);
}

TEST(FramePacer, ANewPeriodHoldsFromTheNextFrame) {
  // A window minimised slows to a long period and comes back to 60 a second.
  engine::FramePacer pacer(kPeriod);
  double now = 10.0;
  (void)pacer.begins(now);
  std::vector<double> intervals;
  for (double period : {kPeriod, 0.1, 0.1, kPeriod, kPeriod}) {
    pacer.setPeriod(period);
    now += 0.004;
    now = std::max(now, pacer.presented(now));
    intervals.push_back(pacer.begins(now).interval);
  }
  EXPECT_NEAR(intervals[0], kPeriod, 1e-9);
  EXPECT_NEAR(intervals[1], 0.1, 1e-9);
  EXPECT_NEAR(intervals[2], 0.1, 1e-9);
  EXPECT_NEAR(intervals[3], kPeriod, 1e-9);
  EXPECT_NEAR(intervals[4], kPeriod, 1e-9);
}

TEST(FramePacer, WithoutAPeriodItOnlyTimes) {
  engine::FramePacer pacer(0.0);
  const auto t = run(pacer, {0.004, 0.020});
  EXPECT_NEAR(t[0].interval, 0.004, 1e-9);
  EXPECT_NEAR(t[0].busy, 0.004, 1e-9);
  EXPECT_NEAR(t[1].interval, 0.020, 1e-9);
}

}  // namespace
