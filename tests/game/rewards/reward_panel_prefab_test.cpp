// The main menu's reward panel as one prefab, and the tile variant's test scene, played through
// their buttons.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "game/menus/coin_counter.h"
#include "game/menus/zelko_main_menu.h"
#include "game/rewards/integration_daily_rewards.h"
#include "game/rewards/integration_timed_rewards.h"
#include "game/rewards/rewarded_spin.h"
#include "game/rewards/wheel_look.h"
#include "game/services/ad_service_fixture.h"
#include "reward_scene_test.h"
#include "sdk/rewards/daily_rewards.h"

namespace {

using engine::ButtonPress;
using engine::invokeButton;

// Runs the panel from its real prefab instead of the base fixture's hand-built scene. The base
// helpers still work because they look objects up by name or type, but the inherited restart()
// calls startScene() and would load the hand-built scene, not this one.
class RewardPanelPrefabTest : public rewards_test::RewardSceneTest {
 protected:
  void startMenu() {
    loadSceneText(R"({"objects": [
      {"id": "menu", "name": "MainMenu",
       "components": [{"type": "zelko_MainMenu", "coinsText": "#coins", "rewardPanel": "#rewardPanel/window",
                       "isLiveMainMenu": false}],
       "children": [{"id": "coins", "name": "Coins", "components": [{"type": "Label"}]}]},
      {"prefab": "ui/reward_panel.json", "id": "rewardPanel"}]})");
    frames(1);
  }
  // The object must be showing: find gives nullptr for the closed or hidden parts of the panel,
  // and the result is used here without a check.
  static std::string text(const char* object) {
    return engine::GameObject::find(object)->getComponent<engine::Label>()->text;
  }
};

TEST_F(RewardPanelPrefabTest, TheMainMenuOpensThePanelAndTheFreeSpinPaysOneOfTheWheelsPrizes) {
  startMenu();
  EXPECT_EQ(engine::GameObject::find("RewardWindow"), nullptr);  // closed until the menu opens it
  zelko_MainMenu::instance->ShowReward();
  ASSERT_NE(engine::GameObject::find("RewardWindow"), nullptr);
  EXPECT_EQ(text("Timer"), "Free Spin!");
  EXPECT_EQ(engine::GameObject::find("RewardPanel"), nullptr);
  EXPECT_EQ(engine::GameObject::find("OfferWall"), nullptr);
  ASSERT_EQ(invokeButton("SpinButton"), ButtonPress::Clicked);
  seconds(2.0F + 5.0F + 1.0F + 0.5F);  // delay, the longest spin, settle
  ASSERT_NE(engine::GameObject::find("RewardPanel"), nullptr);
  // The wheel's stop is not fixed here as it is in the base scene, so the prize is worked out from
  // the balance. If it is 250, the label must read 370 and the sentence must name 250.
  const int prize = SaveData::Instance->Coins - 120;
  EXPECT_TRUE(prize == 50 || prize == 100 || prize == 150 || prize == 200 || prize == 250 || prize == 500 ||
              prize == 750 || prize == 1000)
      << prize;
  EXPECT_EQ(text("PrizeSentence"),
            "You have been rewarded with " + std::to_string(prize) + " Coins. Stay Tuned to get more Free Spin!");
  EXPECT_EQ(coinLabel(), std::to_string(120 + prize));
  EXPECT_EQ(coinsInFile(), 120 + prize);
  EXPECT_EQ(engine::GameObject::find("SpinButton"), nullptr);
  // 10800 seconds is the full three-hour countdown. The moment of the claim depends on how long
  // the spin took, so the time left is checked against a bound and not an exact value.
  EXPECT_GT(service().timeLeft().count(), 10800.0 - 4.0);  // claimed at most four seconds ago
  EXPECT_EQ(text("Timer"), service().timeLeftText());
  EXPECT_EQ(invokeButton("PrizeOk"), ButtonPress::Clicked);
  EXPECT_EQ(engine::GameObject::find("RewardPanel"), nullptr);
}

// While a claim runs the spin button and the ready label are greyed (the press was taken), the
// pointer flicks at the pegs that pass it and settles after, and the panel's wallet counts up to
// the prize rather than jumping to it.
TEST_F(RewardPanelPrefabTest, ASpinGreysItsControlsAndTheWalletCountsUpToThePrize) {
  startMenu();
  zelko_MainMenu::instance->ShowReward();
  // Returns the colour by value, so spinLabel and ready keep the colours from before the press and
  // can be compared after the labels turn grey.
  const auto colourOf = [](const char* object) {
    return engine::GameObject::find(object)->getComponent<engine::Label>()->color;
  };
  const engine::Color spinLabel = colourOf("SpinButtonLabel");
  const engine::Color ready = colourOf("Timer");
  const auto* look = engine::GameObject::findObjectOfType<WheelLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(look->greyed());
  ASSERT_EQ(invokeButton("SpinButton"), ButtonPress::Clicked);
  seconds(0.5F);
  EXPECT_TRUE(look->greyed());
  EXPECT_EQ(colourOf("SpinButtonLabel"), look->greyText);
  EXPECT_NE(colourOf("SpinButtonLabel"), spinLabel);
  EXPECT_EQ(colourOf("Timer"), look->greyText);
  EXPECT_NE(colourOf("Timer"), ready);

  const auto* wallet = engine::GameObject::find("WalletCoins")->getComponent<CoinCounter>();
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->shown(), 120);
  // Steps frame by frame to stop right where the prize is paid, since a fixed wait could miss the
  // count-up. The limit of 600 frames keeps a spin that never pays from hanging the test; the
  // assertion below then fails.
  for (int i = 0; i < 600 && SaveData::Instance->Coins == 120; ++i) frames(1);
  const int balance = SaveData::Instance->Coins;
  ASSERT_GT(balance, 120) << "the prize was paid";
  // A few frames into the count the wallet must lie strictly between 120 and the new balance,
  // which a jump straight to the end would not satisfy.
  frames(6);
  EXPECT_TRUE(wallet->counting());
  EXPECT_GT(wallet->shown(), 120);
  EXPECT_LT(wallet->shown(), balance);
  seconds(wallet->countSeconds + 0.2F);
  EXPECT_FALSE(wallet->counting());
  EXPECT_EQ(text("WalletCoins"), std::to_string(balance));
  // Lets the rest of the claim run out, because the controls stay grey until it is over, which is
  // later than the payment.
  seconds(rewards_test::kWholeSpin);
  EXPECT_GT(look->ticks(), 0) << "the wheel's pegs passed the pointer";
  EXPECT_NEAR(engine::GameObject::find("Pointer")->transform().localEulerAngles().z, 0.0F, 0.01F)
      << "the pointer springs back";
  EXPECT_FALSE(look->greyed()) << "the claim is over";
  EXPECT_EQ(colourOf("Timer"), ready);
}

TEST_F(RewardPanelPrefabTest, ClosingThePanelKeepsTheCountdownRunning) {
  startMenu();
  zelko_MainMenu::instance->ShowReward();
  ASSERT_EQ(invokeButton("SpinButton"), ButtonPress::Clicked);
  seconds(9.0F);
  zelko_MainMenu::instance->CloseReward();
  seconds(10.0F);
  zelko_MainMenu::instance->ShowReward();
  // At most 19 seconds have passed since the claim, 10 of them with the panel closed, so the three
  // hours have dropped to 02:59 and some seconds. The seconds are left out because the spin's
  // length varies.
  EXPECT_EQ(text("Timer").substr(0, 6), "02:59:");
  EXPECT_TRUE(timedReward().countdownRunning());
}

// The extra spin is paid for with a rewarded video watched to its end, through the ad service;
// without one nothing is granted and the offer says why.
enum class Video { NoAdService, NotLoaded, Skipped, Watched };
// The name also becomes the suffix of the generated test's name, so it must be unique and made of
// characters GoogleTest accepts there, with no spaces.
struct ExtraSpinCase {
  const char* name;
  Video video;
};

// Stacks the ad service's fixture on top of the panel's, so one test can script an ad load and
// press the panel's buttons.
class ExtraSpinTest : public services_test::AdServiceTestOf<RewardPanelPrefabTest>,
                      public ::testing::WithParamInterface<ExtraSpinCase> {};

TEST_P(ExtraSpinTest, TheOfferGrantsASpinOnlyForAWatchedVideo) {
  const ExtraSpinCase& p = GetParam();
  // Without this block no ad service is started at all, which is a different case from a service
  // whose load found no video. The wait gives the scripted load time to finish before the offer is
  // used.
  if (p.video != Video::NoAdService) {
    startService();
    script(sdk::ads::AdType::Rewarded,
           p.video == Video::NotLoaded ? sdk::ads::LoadOutcome::noFill() : sdk::ads::LoadOutcome::fill());
    seconds(services_test::kBothLoaded);
  }
  startMenu();
  zelko_MainMenu::instance->ShowReward();
  // The free spin has to be used up first: the extra spin matters just while the countdown hides
  // the spin button, and a button still showing would make the check for a grant meaningless.
  ASSERT_EQ(invokeButton("SpinButton"), ButtonPress::Clicked);
  seconds(9.0F);
  ASSERT_EQ(engine::GameObject::find("SpinButton"), nullptr);
  ASSERT_EQ(invokeButton("ExtraSpinButton"), ButtonPress::Clicked);
  ASSERT_NE(engine::GameObject::find("OfferWall"), nullptr);
  const std::string offer = text("OfferText");
  ASSERT_EQ(invokeButton("WatchButton"), ButtonPress::Clicked);
  EXPECT_EQ(engine::GameObject::find("SpinButton"), nullptr) << "nothing is granted before the video ends";
  const bool videoShown = p.video == Video::Skipped || p.video == Video::Watched;
  if (videoShown) {
    ASSERT_TRUE(ads().isShowing());
    EXPECT_EQ(text("OfferText"), offer);
    // The skipped video is closed after 30 frames. The watched one is left alone and plays to its
    // end during the wait below.
    if (p.video == Video::Skipped) {
      frames(30);
      ASSERT_TRUE(ads().closeOverlay());
    }
  } else {
    EXPECT_EQ(text("OfferText"), RewardedSpin::kNoVideoText);
  }
  // The cases all wait the full length of the video, so a skipped one gets as much time to grant a
  // spin wrongly as a watched one gets to grant it rightly.
  seconds(services_test::kRewardedLength + 0.5F);
  const bool granted = p.video == Video::Watched;
  EXPECT_EQ(engine::GameObject::find("SpinButton") != nullptr, granted) << p.name;
  EXPECT_EQ(engine::GameObject::find("OfferWall") == nullptr, granted) << p.name;
  if (granted) {
    EXPECT_EQ(text("Timer"), "Free Spin!");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Videos, ExtraSpinTest,
    ::testing::Values(ExtraSpinCase{"NoAdService", Video::NoAdService}, ExtraSpinCase{"NotLoaded", Video::NotLoaded},
                      ExtraSpinCase{"Skipped", Video::Skipped}, ExtraSpinCase{"Watched", Video::Watched}),
    [](const ::testing::TestParamInfo<ExtraSpinCase>& info) { return std::string(info.param.name); });

TEST_F(RewardPanelPrefabTest, TheDailyStripClaimsDayOneAndTalliesIt) {
  startMenu();
  zelko_MainMenu::instance->ShowReward();
  frames(1);
  // The daily prizes are stars the panel tallies, not coins: they say so, with their running total.
  EXPECT_EQ(text("Day1Text"), "Day 1\n25 Stars");
  EXPECT_EQ(text("Day7Text"), "Day 7\n500 Stars");
  EXPECT_EQ(text("DailyTotal"), "Stars collected: 0");
  // The pointer is kept across the claim, so the same button is seen to go from clickable to not
  // clickable. The second press must then be refused, which keeps the day from being tallied
  // twice.
  auto* claim = engine::GameObject::find("DailyClaim")->getComponent<engine::Button>();
  EXPECT_TRUE(claim->interactable);
  EXPECT_EQ(invokeButton("DailyClaim"), ButtonPress::Clicked);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationDailyRewards::kTotalKey), 25);
  EXPECT_EQ(SaveData::Instance->Coins, 120);
  EXPECT_EQ(text("DailyTotal"), "Stars collected: 25");
  for (int day = 1; day <= 7; ++day) {
    const std::string label = text(("Day" + std::to_string(day) + "Text").c_str());
    EXPECT_EQ(label.find("Coin"), std::string::npos) << label;
  }
  EXPECT_FALSE(claim->interactable);
  EXPECT_EQ(invokeButton("DailyClaim"), ButtonPress::NotClickable);
  // Compares just the 15 characters before the time, which changes as the clock runs.
  EXPECT_EQ(text("DailyTimer").substr(0, 15), "Next reward in ");
}

TEST_F(RewardPanelPrefabTest, TheTileVariantScenePaysTheTileItStopsOn) {
  const auto scene = engine::readWholeFile(std::string(DRIVETIME_TEST_DATA) + "/rewards/tile_reward_panel.json");
  ASSERT_TRUE(scene.ok()) << scene.reason;
  loadSceneText(scene.bytes);
  frames(1);
  EXPECT_EQ(text("Timer"), "Free Spin!");
  ASSERT_EQ(invokeButton("SpinButton"), ButtonPress::Clicked);
  seconds(2.0F + 3.0F + 0.6F);  // delay, the longest spin, the rest of a step
  ASSERT_NE(engine::GameObject::find("RewardPanel"), nullptr);
  // Which tile it stops on is not known here, so the test asks that something was paid and that
  // the handler's total, starting from zero, equals the coins gained.
  EXPECT_GT(SaveData::Instance->Coins, 120);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationTimedRewards::kTotalKey), SaveData::Instance->Coins - 120);
}

}  // namespace
