#pragma once
// A fixture for the reward services: an empty scene, a fixed reward clock, and a preference store
// in the test's data directory that a "restart" reopens from its file.
#include <cstdint>
#include <string>

#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "sdk/rewards/clock.h"
#include "sdk/rewards/reward_entry.h"
#include "support/engine_test.h"

namespace sdk_rewards_test {

// 2030-01-01, a moment with plenty of room on both sides.
inline constexpr std::int64_t kStart = 1'893'456'000;
inline constexpr std::int64_t kHour = 3600;

inline sdk::rewards::RewardEntry entry(std::string unit, int amount) {
  sdk::rewards::RewardEntry e;
  e.unit = std::move(unit);
  e.reward = amount;
  return e;
}

class RewardServiceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Preferences::close();
    sdk::rewards::Clock::set(kStart);
    loadSceneText(R"({"objects": []})");
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Preferences::close();
    sdk::rewards::Clock::useSystemClock();
  }
  // What a new run of the game sees: only what was saved.
  static void forgetUnsavedPreferences() {
    const auto file = engine::Preferences::file();
    engine::Preferences::close();
    engine::Preferences::open(file);
  }
};

}  // namespace sdk_rewards_test
