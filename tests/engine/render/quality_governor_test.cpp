// Adaptive quality: the governor steps the render scale down, then the post-processing, then the
// particles while frames run long, climbs back only after several roomy windows, ignores stalls,
// and the player's fixed choices override it; the choice lasts in the preference store.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/render/quality_governor.h"
#include "engine/render/quality_settings.h"

namespace {

using engine::QualityGovernor;
using engine::QualityMode;

class Governor : public ::testing::Test {
 protected:
  void SetUp() override { g.reset(); }
  void TearDown() override { g.reset(); }
  void windows(int count, double seconds) {
    for (int i = 0; i < count * QualityGovernor::kWindow; ++i) g.frameTook(seconds);
  }
  QualityGovernor& g = QualityGovernor::instance();
};

TEST_F(Governor, StepsDownScaleThenBlurThenParticles) {
  EXPECT_FLOAT_EQ(g.renderScale(), 1.0F);
  windows(1, 0.030);
  EXPECT_EQ(g.step(), 1);
  EXPECT_LT(g.renderScale(), 1.0F);
  windows(4, 0.030);
  EXPECT_FLOAT_EQ(g.renderScale(), 0.5F);
  EXPECT_TRUE(g.postEffectsOn());
  windows(1, 0.030);
  EXPECT_FALSE(g.postEffectsOn());
  EXPECT_TRUE(g.particlesOn());
  windows(5, 0.030);
  EXPECT_EQ(g.step(), QualityGovernor::kSteps - 1);
  EXPECT_FALSE(g.particlesOn());
}

TEST_F(Governor, ClimbsBackOnlyAfterSeveralRoomyWindowsAndHoldsAtTarget) {
  windows(3, 0.030);
  ASSERT_EQ(g.step(), 3);
  windows(2, 0.008);
  EXPECT_EQ(g.step(), 3) << "two roomy windows are not enough";
  windows(1, 0.008);
  EXPECT_EQ(g.step(), 2);
  windows(10, 0.016);  // on target: neither way
  EXPECT_EQ(g.step(), 2);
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
