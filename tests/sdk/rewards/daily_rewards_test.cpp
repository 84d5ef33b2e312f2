/*
 * Checks the daily streak: which day is offered, when it can be claimed and what a restart keeps.
 * Each startService call plays a new run of the game, with a new component on preferences reopened
 * from their file, while the reward clock keeps its value from run to run. Tests therefore move
 * the clock and start again to act out time away, or let frames pass to watch the countdown run
 * live.
 */
#include "sdk/rewards/daily_rewards.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "reward_service_test.h"

namespace {

using sdk::rewards::Clock;
using sdk::rewards::DailyRewards;
using sdk_rewards_test::entry;
using sdk_rewards_test::kHour;

constexpr std::int64_t kDay = 24 * kHour;

class DailyRewardsTest : public sdk_rewards_test::RewardServiceTest {
 protected:
  // A three-day streak, started, with its claims recorded.
  DailyRewards& startService() {
    if (object_ != nullptr) engine::GameObject::destroyImmediate(object_);
    forgetUnsavedPreferences();
    object_ = &engine::GameObject::create("Daily");
    auto& s = object_->addComponent<DailyRewards>();
    s.rewards = {entry("Coins", 10), entry("Coins", 20), entry("Coins", 30)};
    s.onCanClaim.subscribe([this] { ++canClaimEvents; });
    s.onClaimPrize.subscribe([this](int day) { claimed.push_back(day); });
    // The recorders are emptied before the frame, not after it, so the event raised while the
    // service starts is counted: a fresh streak shows 1.
    canClaimEvents = 0;
    claimed.clear();
    frames(1);
    return s;
  }

  engine::GameObject* object_ = nullptr;
  int canClaimEvents = 0;
  std::vector<int> claimed;
};

TEST_F(DailyRewardsTest, AFreshStreakOffersDayOneAndAClaimWaitsADay) {
  auto& s = startService();
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(canClaimEvents, 1);
  EXPECT_EQ(s.availableDay(), 1);
  s.claimPrize();
  s.claimPrize();  // nothing claimable any more
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_FALSE(s.canClaim());
  EXPECT_EQ(s.timeLeftText(), "1d 00:00:00");
  EXPECT_EQ(s.availableDay(), 2);
  EXPECT_EQ(s.rewardForDay(1).reward, 10);
}

// A kill between the prize's save and the claim's must leave the day offered, not used up unpaid.
TEST_F(DailyRewardsTest, TheClaimIsStoredAfterThePrizeIsPaid) {
  const std::string claimKey = std::string(DailyRewards::kDefaultStorageKey) + ".LastClaim";
  const std::string dayKey = std::string(DailyRewards::kDefaultStorageKey) + ".LastDay";
  auto& s = startService();
  // Starting from true makes the test fail also when the handler never runs.
  bool storedWhilePaying = true;
  s.onClaimPrize.subscribe([&](int /*day*/) {
    storedWhilePaying = engine::Preferences::hasKey(claimKey) || engine::Preferences::hasKey(dayKey);
  });
  s.claimPrize();
  EXPECT_FALSE(storedWhilePaying);
  EXPECT_EQ(engine::Preferences::getInt(dayKey), 1);
  EXPECT_EQ(engine::Preferences::getInt64(claimKey), Clock::now());
}

TEST_F(DailyRewardsTest, TheDayAfterAClaimDependsOnTheTimeAway) {
  struct Case {
    const char* what;
    std::int64_t away;
    bool claimable;
    int day;
  };
  // With day 1 claimed and days of 86400 s, 86399 s away is too early, 86400 to 172799 s offers
  // day 2, and 172800 s breaks the streak back to day 1. A clock set back offers nothing and
  // leaves a full day to wait.
  for (const Case c : {Case{"same day", kDay - 1, false, 2}, Case{"next day", kDay, true, 2},
                       Case{"almost two days", 2 * kDay - 1, true, 2}, Case{"a day missed", 2 * kDay, true, 1},
                       Case{"clock set back", -kHour, false, 2}}) {
    SCOPED_TRACE(c.what);
    Clock::set(sdk_rewards_test::kStart);
    // Three runs per case: the first wipes what the previous case stored, the second claims day 1,
    // and the third has only the saved claim to go by.
    startService().reset();
    startService().claimPrize();
    Clock::advance(c.away);
    auto& s = startService();
    EXPECT_EQ(s.canClaim(), c.claimable);
    EXPECT_EQ(s.availableDay(), c.day);
    if (c.away < 0) {
      EXPECT_NEAR(s.timeLeft().count(), static_cast<double>(kDay), 0.1);  // less the first frame's tick
    }
  }
}

TEST_F(DailyRewardsTest, AStoredTimeBeforeTheEpochReadsAsNoClaim) {
  startService();
  const std::string key = std::string(DailyRewards::kDefaultStorageKey) + ".LastClaim";
  // The value has to be saved as well as set, because the next startService reopens the file and
  // loses unsaved changes.
  engine::Preferences::setInt64(key, INT64_MIN);
  (void)engine::Preferences::save();
  auto& s = startService();
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(s.availableDay(), 1);
  EXPECT_EQ(
      log.count(fmt::format("[warning] Reward claim time {} under {} is not a time; read as no claim", INT64_MIN, key)),
      1);
}

TEST_F(DailyRewardsTest, TheStreakWrapsAfterTheLastDay) {
  // Advancing exactly one day opens the next claim without missing one, so the return to day 1
  // after day 3 comes from the length of the list.
  for (int expected : {1, 2, 3, 1}) {
    auto& s = startService();
    s.claimPrize();
    EXPECT_EQ(s.lastClaimedDay(), expected);
    Clock::advance(kDay);
  }
}

TEST_F(DailyRewardsTest, ItTicksItselfOnRealTime) {
  auto& s = startService();
  // Set before the claim so that the wait is one second: after 0.5 s it is still closed, after 1.1
  // s in total it is open.
  s.dayLengthSeconds = 1;
  s.claimPrize();
  canClaimEvents = 0;
  seconds(0.5F);
  EXPECT_FALSE(s.canClaim());
  seconds(0.6F);
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(canClaimEvents, 1);
}

}  // namespace
