// Adaptive quality: the governor steps the render scale down, then the post-processing, then the
// particles while frames run long, jumps by the measured cost rather than one step a window,
// settles without oscillating, climbs back when there is room (or, where the room cannot be
// measured, by trial with a growing wait), ignores stalls, and the player's fixed choices
// override it; the choice lasts in the preference store.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/render/quality_governor.h"
#include "engine/render/quality_settings.h"

namespace {

using engine::QualityGovernor;
using engine::QualityMode;

constexpr double kTarget = QualityGovernor::kTargetSeconds;

// A made-up device: a frame's work is `load` (the cost at the best step, in target frames) times
// the step's true relative cost, with some seeded noise. Paced like the window (a frame under the
// period waits for it), or like a display whose swap waits for the refresh (whole periods, the
// work not told apart from the wait).
struct Device {
  double load = 1.0;
  // True relative costs per step; by default a fixed third plus the pixels, blur a fifth.
  double fixed = 0.35;
  double blurKeeps = 0.8;
  bool vsync = false;
  double noise = 0.05;
  // Steps better than this one cost `cliff` times as much (a cache or a bandwidth limit).
  int cliffBelow = -1;
  double cliff = 1.0;
  std::mt19937 rng{7};

  double trueCost() const {
    const QualityGovernor& g = QualityGovernor::instance();
    if (g.step() < cliffBelow) return cliff;
    const double s = g.renderScale();
    double c = fixed + (1.0 - fixed) * s * s;
    if (!g.postEffectsOn()) c *= blurKeeps;
    if (!g.particlesOn()) c *= 0.97;
    return c;
  }
  // Runs `frames` frames through the governor; returns the share within 10 % of the target.
  double run(int frames, int* changes = nullptr) {
    QualityGovernor& g = QualityGovernor::instance();
    std::normal_distribution<double> jitter(1.0, noise);
    int within = 0;
    int last = g.step();
    for (int i = 0; i < frames; ++i) {
      const double busy = load * kTarget * trueCost() * std::max(0.5, jitter(rng));
      double interval = std::max(busy, kTarget);
      if (vsync) interval = std::ceil(busy / kTarget - 1e-9) * kTarget;
      g.frameTook(interval, vsync ? interval : busy);
      within += std::abs(interval - kTarget) <= 0.1 * kTarget ? 1 : 0;
      if (changes != nullptr && g.step() != last) ++*changes;
      last = g.step();
    }
    return static_cast<double>(within) / frames;
  }
};

class Governor : public ::testing::Test {
 protected:
  void SetUp() override { g.reset(); }
  void TearDown() override { g.reset(); }
  void windows(int count, double busy) {
    for (int i = 0; i < count * QualityGovernor::kWindow; ++i) g.frameTook(std::max(busy, kTarget), busy);
  }
  QualityGovernor& g = QualityGovernor::instance();
};

TEST_F(Governor, StepsDownScaleThenBlurThenParticles) {
  EXPECT_FLOAT_EQ(g.renderScale(), 1.0F);
  float lastScale = 1.0F;
  bool post = true;
  for (int i = 0; i < 40; ++i) {
    windows(1, 0.2);
    EXPECT_LE(g.renderScale(), lastScale);
    // The blur goes only at the half scale; the particles only after the blur; a scale under
    // half only after both.
    if (!g.postEffectsOn()) {
      EXPECT_LE(g.renderScale(), 0.5F);
    }
    if (!g.particlesOn()) {
      EXPECT_FALSE(g.postEffectsOn());
    }
    if (g.renderScale() < 0.5F) {
      EXPECT_FALSE(g.particlesOn());
    }
    if (!post) {
      EXPECT_FALSE(g.postEffectsOn());
    }
    lastScale = g.renderScale();
    post = g.postEffectsOn();
  }
  EXPECT_EQ(g.step(), QualityGovernor::kSteps - 1);
}

TEST_F(Governor, JumpsByTheMeasuredCostInOneWindow) {
  // Twice the budget at full quality: one window is enough to land where the model says half
  // the cost is, not one step further.
  windows(1, 2.0 * kTarget);
  EXPECT_GE(g.step(), 4);
  EXPECT_LE(g.relativeCost(g.step()), 0.5);
  g.reset();
  // A little over: a small move.
  windows(1, 1.1 * kTarget);
  EXPECT_GE(g.step(), 1);
  EXPECT_LE(g.step(), 2);
}

TEST_F(Governor, HoldsTheTargetAndSettlesAtAnyLoad) {
  struct Case {
    const char* what;
    double load;
    int expectedStepAtLeast;
    int expectedStepAtMost;
  };
  const Case cases[] = {
      {"a light load stays at full quality", 0.6, 0, 0},
      {"a moderate load finds a middle step", 1.4, 2, 5},
      {"a heavy load goes to the last steps", 2.2, 5, QualityGovernor::kSteps - 1},
  };
  for (const Case& c : cases) {
    g.reset();
    Device d;
    d.load = c.load;
    (void)d.run(180);  // three seconds to find its step
    int changes = 0;
    const double within = d.run(3600, &changes);
    EXPECT_GE(within, 0.9) << c.what;
    EXPECT_LE(changes, 8) << c.what << ": a minute at a steady load";
    EXPECT_GE(g.step(), c.expectedStepAtLeast) << c.what;
    EXPECT_LE(g.step(), c.expectedStepAtMost) << c.what;
  }
}

TEST_F(Governor, ClimbsBackWhenTheLoadGoes) {
  Device d;
  d.load = 2.2;
  (void)d.run(300);
  ASSERT_GE(g.step(), 5);
  d.load = 0.6;
  (void)d.run(600);  // ten seconds
  EXPECT_EQ(g.step(), 0);
}

TEST_F(Governor, NeitherWayInsideTheBand) {
  windows(1, 1.3 * kTarget);
  const int step = g.step();
  ASSERT_GT(step, 0);
  // A little under budget with room measured: too little for the better step, not over.
  windows(40, 0.9 * kTarget);
  EXPECT_EQ(g.step(), step);
}

TEST_F(Governor, AStepUpThatDoesNotHoldIsTakenBackAndTriedLessAndLessOften) {
  // Every step better than 3 costs far more than the model promises: climbing back from the
  // cheap steps, the governor finds room for step 2 at step 3, tries it, must take it back, and
  // does not keep trying.
  Device d;
  d.load = 0.9;
  d.cliffBelow = 3;
  d.cliff = 2.2;
  d.noise = 0.02;
  int changes = 0;
  const double within = d.run(3600, &changes);
  EXPECT_LE(changes, 8) << "trials back off";
  EXPECT_GE(within, 0.9);
  EXPECT_EQ(g.step(), 3);
}

TEST_F(Governor, WhereTheSwapWaitsForTheDisplayItClimbsBackByTrial) {
  Device d;
  d.vsync = true;
  d.load = 2.0;
  (void)d.run(300);
  ASSERT_GT(g.step(), 2);
  d.load = 0.5;
  (void)d.run(60 * 60);
  EXPECT_EQ(g.step(), 0);
}

TEST_F(Governor, StallsDoNotCount) {
  windows(3, 0.5);
  EXPECT_EQ(g.step(), 0);
}

TEST_F(Governor, FixedChoicesOverrideTheMeasure) {
  windows(3, 0.030);
  g.setMode(QualityMode::High);
  EXPECT_FLOAT_EQ(g.renderScale(), 1.0F);
  EXPECT_TRUE(g.postEffectsOn());
  windows(3, 0.030);
  EXPECT_EQ(g.step(), 0);
  g.setMode(QualityMode::Low);
  EXPECT_FLOAT_EQ(g.renderScale(), 0.5F);
  EXPECT_FALSE(g.postEffectsOn());
  EXPECT_FALSE(g.particlesOn());
}

TEST_F(Governor, ChoiceLastsInThePreferenceStore) {
  const auto dir = std::filesystem::temp_directory_path() / "drivetime-quality-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / engine::Preferences::kFileName;
  engine::Preferences::open(file);
  engine::QualitySettings::set(QualityMode::Low, true);
  g.reset();
  engine::Preferences::open(file);
  engine::QualitySettings::load();
  EXPECT_EQ(g.mode(), QualityMode::Low);
  // A value from another version or a hand edit reads as auto.
  engine::Preferences::setInt(engine::QualitySettings::kKey, 7);
  engine::QualitySettings::load();
  EXPECT_EQ(g.mode(), QualityMode::Auto);
  engine::Preferences::close();
  std::filesystem::remove_all(dir);
}

}  // namespace
