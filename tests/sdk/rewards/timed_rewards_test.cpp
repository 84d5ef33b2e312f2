/*
 * Checks the countdown between claims through the recorded events, the time left and the stored
 * claim time. A service initialises in its first frame, where it reads the stored time and either
 * offers a prize or counts down the rest; a claim stores the present time and starts the full
 * countdown. The reward clock is consulted at the start and when focus returns, while ticks in
 * between follow real frame time. Tests that call restart see only what was saved to the file.
 */
#include "sdk/rewards/timed_rewards.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/core/time.h"
#include "reward_service_test.h"

namespace {

using sdk::rewards::Clock;
using sdk::rewards::TimedRewards;
using sdk_rewards_test::entry;
using sdk_rewards_test::kHour;
using sdk_rewards_test::kStart;

class TimedRewardsTest : public sdk_rewards_test::RewardServiceTest {
 protected:
  // A service of three prizes and a one-hour countdown, started, with its events recorded.
  TimedRewards& startService(const std::string& error = {}) {
    if (object_ != nullptr) engine::GameObject::destroyImmediate(object_);
    object_ = &engine::GameObject::create("Rewards");
    auto& s = object_->addComponent<TimedRewards>();
    // Prizes, countdown, error and handlers must all be in place before the frame below, in which
    // the service initialises. The record is also emptied before it, so it begins with the init
    // event.
    s.rewards = {entry("Coins", 50), entry("Coins", 100), entry("Gems", 5)};
    s.countdownSeconds = static_cast<int>(kHour);
    s.initializeError = error;
    s.onInitialize.subscribe(
        [this](bool failed, const std::string& text) { events.push_back(failed ? "init error: " + text : "init"); });
    s.onCanClaim.subscribe([this] { events.push_back("can claim"); });
    s.onClaimPrize.subscribe([this](int i) { events.push_back("claim " + std::to_string(i)); });
    events.clear();
    frames(1);
    return s;
  }
  TimedRewards& restart() {
    // The store is reopened before the new service exists, since that service reads the claim time
    // in its first frame and must not see unsaved values.
    forgetUnsavedPreferences();
    return startService();
  }

  engine::GameObject* object_ = nullptr;
  std::vector<std::string> events;
};

TEST_F(TimedRewardsTest, FirstStartIsClaimableRightAfterInitialisation) {
  auto& s = startService();
  // The order matters here: listeners hear of the initialisation before the offer.
  EXPECT_EQ(events, (std::vector<std::string>{"init", "can claim"}));
  EXPECT_TRUE(s.initialized());
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(s.timeLeft().count(), 0.0);
  EXPECT_EQ(TimedRewards::instance(0), &s);
}

TEST_F(TimedRewardsTest, ClaimStoresNowAndRestartsTheFullCountdown) {
  auto& s = startService();
  events.clear();
  s.claimReward(1);
  EXPECT_EQ(events, (std::vector<std::string>{"claim 1"}));
  EXPECT_FALSE(s.canClaim());
  EXPECT_EQ(s.timeLeft().count(), static_cast<double>(kHour));
  EXPECT_EQ(s.timeLeftText(), "01:00:00");
  forgetUnsavedPreferences();  // the claim time was saved at once
  EXPECT_EQ(engine::Preferences::getInt64(TimedRewards::kDefaultStorageKey), kStart);
}

TEST_F(TimedRewardsTest, ALaterStartCountsDownFromTheStoredClaim) {
  startService().claimReward(0);
  Clock::advance(1000);
  auto& s = restart();
  // 1000 s of the hour have passed, so 2600 s remain and initialisation raises no offer.
  EXPECT_EQ(events, (std::vector<std::string>{"init"}));
  EXPECT_FALSE(s.canClaim());
  EXPECT_EQ(s.timeLeft().count(), static_cast<double>(kHour - 1000));
}

TEST_F(TimedRewardsTest, ACountdownThatRanOutWhileClosedIsClaimableInTheSameInitialisation) {
  startService().claimReward(0);
  Clock::advance(5 * kHour);
  auto& s = restart();
  EXPECT_EQ(events, (std::vector<std::string>{"init", "can claim"}));
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(s.timeLeft().count(), 0.0);
}

TEST_F(TimedRewardsTest, TicksCountRealTimeAndRaiseCanClaimOnce) {
  auto& s = startService();
  // Shortened before the claim, because the claim starts the countdown at the length set by then.
  s.countdownSeconds = 2;
  s.claimReward(0);
  events.clear();
  engine::Time::setTimeScale(0.0F);  // the countdown runs on real time, not game time
  for (int i = 0; i < 30; ++i) {
    frames(1);
    s.tick();
  }
  // Thirty frames take 0.5 s off the 2 s even at time scale 0. The text rounds the remaining 1.5 s
  // up to two seconds.
  EXPECT_NEAR(s.timeLeft().count(), 1.5, 1e-3);
  EXPECT_EQ(s.timeLeftText(), "00:00:02");
  // Another 120 frames last 2 s, past the 1.5 s left, so the ticks after zero show that the offer
  // is not raised again.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    s.tick();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"can claim"}));
  EXPECT_TRUE(s.canClaim());
}

// A clock set back, or a stored time written by a clock that ran ahead, never pays early: the
// countdown starts again from now, at full length, and the corrected time is stored.
TEST_F(TimedRewardsTest, AStoredClaimInTheFutureRestartsTheCountdownFromNow) {
  struct Case {
    const char* what;
    std::int64_t claimedAt;
  };
  // One second ahead is enough to count as the future: taken as it stands, it would mean a wait of
  // 3601 s, longer than the full countdown.
  for (const Case c : {Case{"clock set back five hours", kStart + 5 * kHour}, Case{"one second ahead", kStart + 1},
                       Case{"far future", INT64_C(9'000'000'000'000)}}) {
    SCOPED_TRACE(c.what);
    engine::Preferences::setInt64(TimedRewards::kDefaultStorageKey, c.claimedAt);
    (void)engine::Preferences::save();
    auto& s = restart();
    EXPECT_EQ(events, (std::vector<std::string>{"init"}));
    EXPECT_EQ(s.timeLeft().count(), static_cast<double>(kHour));
    // Dropping unsaved values before reading proves that the corrected time reached the file.
    forgetUnsavedPreferences();
    EXPECT_EQ(engine::Preferences::getInt64(TimedRewards::kDefaultStorageKey), kStart);
  }
}

// A stored time before the epoch is no claim time (the smallest 64-bit value would lock the spin
// for ages and overflow): it reads as no claim, with a warning, and the spin is offered.
TEST_F(TimedRewardsTest, AStoredTimeBeforeTheEpochReadsAsNoClaim) {
  for (const std::int64_t stored : {INT64_MIN, INT64_MIN + 1, INT64_C(-1)}) {
    SCOPED_TRACE(stored);
    engine::Preferences::setInt64(TimedRewards::kDefaultStorageKey, stored);
    (void)engine::Preferences::save();
    log.clear();
    auto& s = restart();
    EXPECT_EQ(events, (std::vector<std::string>{"init", "can claim"}));
    EXPECT_TRUE(s.canClaim());
    EXPECT_EQ(s.timeLeft().count(), 0.0);
    EXPECT_EQ(log.count(fmt::format("[warning] Reward claim time {} under {} is not a time; read as no claim", stored,
                                    TimedRewards::kDefaultStorageKey)),
              1);
  }
}

TEST_F(TimedRewardsTest, ReturningFromTheBackgroundReadsTheClock) {
  auto& s = startService();
  s.claimReward(0);
  events.clear();
  // Traced from a claim at kStart: half an hour later 1800 s are left. Going back two hours puts
  // the clock before the claim, so the countdown restarts from there at 3600 s, and one more hour
  // uses it up.
  Clock::advance(kHour / 2);
  s.onApplicationFocus(true);
  EXPECT_EQ(s.timeLeft().count(), static_cast<double>(kHour / 2));
  Clock::advance(-2 * kHour);  // set back while away
  s.onApplicationFocus(true);
  EXPECT_EQ(s.timeLeft().count(), static_cast<double>(kHour));
  Clock::advance(kHour);
  // Losing focus raises nothing although the hour is over; the offer comes when focus returns.
  s.onApplicationFocus(false);
  EXPECT_TRUE(events.empty());
  s.onApplicationFocus(true);
  EXPECT_EQ(events, (std::vector<std::string>{"can claim"}));
}

TEST_F(TimedRewardsTest, ResetForgetsTheClaimAndOffersAtOnceAlsoAfterARestart) {
  auto& s = startService();
  s.claimReward(2);
  events.clear();
  s.reset();
  EXPECT_EQ(events, (std::vector<std::string>{"can claim"}));
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(s.timeLeft().count(), 0.0);
  // The offer after a restart shows that the reset also reached the saved claim, not just the
  // running service.
  EXPECT_TRUE(restart().canClaim());
}

TEST_F(TimedRewardsTest, InitialisationErrorsAreReportedThroughTheEvent) {
  auto& s = startService("no network");
  EXPECT_EQ(events, (std::vector<std::string>{"init error: no network"}));
  EXPECT_FALSE(s.initialized());
  // After a failed initialisation a tick does not open the offer, even though no claim is stored.
  s.tick();
  EXPECT_FALSE(s.canClaim());
}

TEST_F(TimedRewardsTest, AnIndexOutsideThePrizeListIsLoggedAndClaimsNothing) {
  auto& s = startService();
  events.clear();
  // Valid indexes are 0 to 2. Reading outside them gives an entry worth 0 and logs an error, which
  // together with the two refused claims makes the three errors counted below.
  EXPECT_EQ(s.reward(3).reward, 0);
  s.claimReward(3);
  s.claimReward(-1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(s.canClaim());
  EXPECT_EQ(log.texts(engine::log::Level::Error).size(), 3U);
  EXPECT_EQ(s.reward(2).unit, "Gems");
}

TEST_F(TimedRewardsTest, ClaimTimesPast2038SurviveARestart) {
  // This is above 2147483647, the largest signed 32-bit value, so cutting the claim time to 32
  // bits anywhere would spoil the 3590 s expected after the restart.
  Clock::set(INT64_C(4'102'444'800));  // 2100-01-01
  startService().claimReward(0);
  Clock::advance(10);
  EXPECT_EQ(restart().timeLeft().count(), static_cast<double>(kHour - 10));
}

TEST_F(TimedRewardsTest, TheInstanceListFollowsTheLiveServices) {
  auto& first = startService();
  // The new service is listed as soon as it is added, before any frame has run.
  auto& other = engine::GameObject::create("Other").addComponent<TimedRewards>();
  EXPECT_EQ(TimedRewards::instance(0), &first);
  EXPECT_EQ(TimedRewards::instance(1), &other);
  engine::GameObject::destroyImmediate(object_);
  // The object is gone, and a pointer left here would make a later startService destroy it again.
  object_ = nullptr;
  // An index is a position among the live services, not a lasting id: the survivor moves from 1 to
  // 0.
  EXPECT_EQ(TimedRewards::instance(0), &other);
  EXPECT_EQ(TimedRewards::instance(1), nullptr);
}

}  // namespace
