/*
 * Follows the free spin through the reward scene: offered on the first start, claimed with the
 * button, then locked behind a countdown that survives a restart. startScene and restart bring the
 * scene up, spinOnce takes one whole claim, and the checks read the button, label, panel, coins
 * and stored start flag. Time moves in two ways: Clock::advance shifts the clock the countdown is
 * measured by, as if the game were closed, while seconds plays the running scene and lets the
 * countdown fall with it.
 */
#include "game/rewards/timed_reward.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rewards/base_spin.h"
#include "game/rewards/integration_timed_rewards.h"
#include "reward_scene_test.h"

namespace {

using rewards_test::kCountdown;
using rewards_test::kHour;
using rewards_test::kWholeSpin;
using sdk::rewards::Clock;

class TimedRewardTest : public rewards_test::RewardSceneTest {};

// The pulse is a tween on the label's transform. The Timer object must be active, because find
// does not return inactive objects and the result is dereferenced.
bool timerPulses() {
  return engine::Tween::isTweening(engine::GameObject::find("Timer")->transform());
}

TEST_F(TimedRewardTest, TheFirstStartOffersASpinAtOnce) {
  startScene();
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(timerText(), "Free Spin!");
  EXPECT_TRUE(timerPulses());
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(timedReward().countdownRunning());  // it starts after the first spin
  // The flag is already 1 before any spin has been made: the start itself writes it.
  EXPECT_EQ(engine::Preferences::getInt(TimedReward::kFreeSpinKey), 1);
}

TEST_F(TimedRewardTest, AfterTheSpinThePanelShowsThePrizeAndTheLabelCountsDownFromTheFullLength) {
  startScene(0.0F);
  spinOnce();
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(object("Sentence").getComponent<engine::Label>()->text,
            "You have been rewarded with 50 Coins. Stay Tuned to get more Free Spin!");
  auto* icon = object("Icon").getComponent<engine::Image>();
  EXPECT_EQ(icon->sprite.name(), "coin");
  EXPECT_EQ(object("Icon").getComponent<engine::RectTransform>()->sizeDelta, glm::vec2(48, 40));
  EXPECT_FALSE(buttonShown());
  EXPECT_FALSE(timerPulses());
  EXPECT_TRUE(timedReward().countdownRunning());
  // The claim was less than a second ago: the label shows the full length, then counts down by one
  // second per second of real time.
  const double left = service().timeLeft().count();
  EXPECT_GT(left, static_cast<double>(kCountdown - 1));
  // Part seconds round up: with 10799.5 s left the label still reads 03:00:00, and ten seconds
  // later 10789.5 s reads 02:59:50.
  EXPECT_EQ(timerText(), "03:00:00");
  seconds(10.0F);
  EXPECT_NEAR(service().timeLeft().count(), left - 10.0, 1e-3);
  EXPECT_EQ(timerText(), "02:59:50");
}

TEST_F(TimedRewardTest, TheSentenceFormatsTheAmountAndTheUnitByPosition) {
  struct Case {
    const char* format;
    const char* sentence;
  };
  for (const Case c :
       {Case{"You have been rewarded with {0} {1}. Stay Tuned to get more Free Spin!",
             "You have been rewarded with 250 Coins. Stay Tuned to get more Free Spin!"},
        Case{"{1} x{0}", "Coins x250"}, Case{"{0}{0} {1}", "250250 Coins"}, Case{"Broken {2", "Broken {2"}}) {
    SCOPED_TRACE(c.format);
    restart(180.0F);  // the third slice: 250 coins
    timedReward().RewardPanelDescriptionText = c.format;
    // From the second round on, the claim of the round before has left a countdown running; the
    // reset brings the button back so that spinOnce can claim.
    timedReward().ResetTime();
    // Cleared in each round, so the count after the loop covers the last format alone. That one
    // has an unclosed placeholder and is shown unchanged.
    log.clear();
    spinOnce();
    EXPECT_EQ(object("Sentence").getComponent<engine::Label>()->text, c.sentence);
  }
  EXPECT_EQ(log.texts(engine::log::Level::Error).size(), 1U);  // only the broken format
}

TEST_F(TimedRewardTest, ALaterStartWithTimeLeftHidesTheButtonUntilTheCountdownEnds) {
  startScene();
  spinOnce();
  Clock::advance(kCountdown - 3);
  restart();
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(timerText(), "00:00:03");
  EXPECT_FALSE(timerPulses());
  // At most 3 s were left at the restart, so at most 1 s remains after this and the label rounds
  // it up to 00:00:01. The next 1.1 s pass the end.
  seconds(2.0F);
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(timerText(), "00:00:01");
  seconds(1.1F);
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(timerText(), "Free Spin!");
  EXPECT_TRUE(timerPulses());
}

TEST_F(TimedRewardTest, ACountdownThatRanOutWhileClosedOffersTheSpinInTheSameInitialisation) {
  startScene();
  spinOnce();
  Clock::advance(kCountdown + kHour);
  restart();
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(timerText(), "Free Spin!");
  EXPECT_TRUE(timedReward().countdownRunning());
  spinOnce();  // and the offered spin pays
  // The first spin left 170 coins and this one adds 50.
  EXPECT_EQ(coinLabel(), "220");
}

TEST_F(TimedRewardTest, AClockSetBackRestartsTheCountdownInsteadOfOfferingASpin) {
  startScene();
  spinOnce();
  // The stored claim now lies in the future. Counting from it would give more than the full
  // length, yet the label shows exactly three hours.
  Clock::set(rewards_test::kStart - 5 * kHour);
  restart();
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(timerText(), "03:00:00");
  // The countdown now runs from the moment the clock was found set back.
  Clock::advance(kCountdown - 10);
  restart();
  EXPECT_FALSE(buttonShown());
  // Completes one full countdown since the restart that noticed the change, although the clock is
  // still behind the original claim.
  Clock::advance(10);
  restart();
  EXPECT_TRUE(buttonShown());
}

// The start flag is 0 before the first start and 1 after it; any other stored value is damage and
// reads as 0: the spin is offered with a working button, not a button without a listener.
TEST_F(TimedRewardTest, AStartFlagOtherThanZeroOrOneReadsAsZero) {
  for (const int flag : {2, -1, 1000}) {
    SCOPED_TRACE(flag);
    // Removes the claim stored by the round before; its countdown would otherwise hide the button.
    engine::Preferences::deleteKey(sdk::rewards::TimedRewards::kDefaultStorageKey);
    engine::Preferences::setInt(TimedReward::kFreeSpinKey, flag);
    (void)engine::Preferences::save();
    restart();
    ASSERT_TRUE(buttonShown());
    EXPECT_EQ(timerText(), "Free Spin!");
    // Coins carry over from round to round, so the gain is measured against the value before the
    // spin.
    const int before = SaveData::Instance->Coins;
    spinOnce();
    EXPECT_GT(SaveData::Instance->Coins, before) << "the button's listener spins and pays";
    EXPECT_EQ(engine::Preferences::getInt(TimedReward::kFreeSpinKey), 1);
  }
}

TEST_F(TimedRewardTest, PressesDuringAClaimAreIgnoredSoADoublePressPaysOnce) {
  startScene(0.0F);
  // A true result means only that the button took the press. All three presses are taken, but the
  // two made while claiming start nothing: 120 coins plus one prize of 50 is 170.
  EXPECT_TRUE(press());
  EXPECT_TRUE(press());
  EXPECT_TRUE(timedReward().claiming());
  seconds(2.5F);  // the wheel is spinning
  EXPECT_TRUE(press());
  seconds(kWholeSpin);
  EXPECT_FALSE(timedReward().claiming());
  EXPECT_EQ(SaveData::Instance->Coins, 170);
  EXPECT_EQ(log.count("[info] Coins"), 1);
  EXPECT_FALSE(buttonShown());
}

TEST_F(TimedRewardTest, ARewardedVideoResetOffersASpinDuringTheCountdown) {
  startScene();
  spinOnce();
  seconds(1.0F);
  ASSERT_FALSE(buttonShown());
  timedReward().ResetTime();
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(timerText(), "Free Spin!");
  seconds(1.0F);
  EXPECT_EQ(timerText(), "Free Spin!");  // time left is zero: the label is no longer rebuilt
}

TEST_F(TimedRewardTest, DisablingAndEnablingAgainKeepsOneSubscriptionEach) {
  startScene(0.0F);
  auto& rewards = object("Rewards");
  for (auto* c : rewards.getComponents<engine::Component>()) {
    if (dynamic_cast<TimedReward*>(c) != nullptr || dynamic_cast<IntegrationTimedRewards*>(c) != nullptr) {
      // Disabling has to drop the subscription that enabling adds. If it did not, the counts below
      // would be 2 and one spin could pay twice.
      c->setEnabled(false);
      c->setEnabled(true);
    }
  }
  EXPECT_EQ(service().onCanClaim.subscriberCount(), 1U);
  EXPECT_EQ(service().onInitialize.subscriberCount(), 1U);
  EXPECT_EQ(service().onClaimPrize.subscriberCount(), 1U);
  EXPECT_EQ(rewards.getComponent<BaseSpin>()->OnSpinCompleted.subscriberCount(), 1U);
  spinOnce();
  EXPECT_EQ(SaveData::Instance->Coins, 170);
}

TEST_F(TimedRewardTest, DeactivatingStopsTheCountdownForGood) {
  startScene();
  spinOnce();
  auto& rewards = object("Rewards");
  rewards.setActive(false);
  // The countdown ends when the object goes inactive, and activating it does not start it again.
  rewards.setActive(true);
  EXPECT_FALSE(timedReward().countdownRunning());
}

TEST_F(TimedRewardTest, AnInitialisationErrorSwitchesTheFreeSpinOff) {
  startScene(0.0F, R"(, "initializeError": "offline")");
  // The object still exists but is inactive, which is why find returns null while the next line
  // can read it through its component.
  EXPECT_EQ(engine::GameObject::find("Rewards"), nullptr);
  EXPECT_FALSE(timedReward().gameObject().activeSelf());
  // A normal first start writes 1 here; after the error the flag stays 0, so the next start counts
  // as the first again.
  EXPECT_EQ(engine::Preferences::getInt(TimedReward::kFreeSpinKey), 0);
}

}  // namespace
