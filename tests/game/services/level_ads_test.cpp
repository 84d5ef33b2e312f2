// The ad service with the level controller: rewarded videos reach it, interstitials come before
// its scene changes. Runs on the gameplay tests' five-level scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/level_fixture.h"
#include "game/services/ad_service_fixture.h"

namespace services_test {
namespace {

using sdk::ads::AdType;
using sdk::ads::LoadOutcome;

class LevelAdsTest : public AdServiceTestOf<gameplay_test::LevelTest> {
 protected:
  // The service starts in the splash scene and has both formats loaded before the level starts.
  zelko_GameController& playWithAds(int level, LoadOutcome interstitial = LoadOutcome::fill()) {
    startService();
    script(AdType::Interstitial, interstitial);
    script(AdType::Rewarded, LoadOutcome::fill());
    seconds(kBothLoaded);
    EXPECT_TRUE(ads().isReady(AdType::Rewarded));
    return play(level);
  }
  // Wins level 3 with 60 s left: 648 coins.
  zelko_GameController& winLevel3() {
    auto& c = playWithAds(3);
    save().Coins = 0;
    c.LevelTime = 60.0F;
    gm().TaskComplete();
    gm().TaskComplete();
    gameSeconds(2);
    EXPECT_EQ(save().Coins, 648);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
    return c;
  }
};

TEST_F(LevelAdsTest, ACompletedVideoAfterAWinPaysTheCoinsAgainOnce) {
  auto& c = winLevel3();
  c.ShowRewardedAdNow();
  frames(1);
  ASSERT_TRUE(ads().isShowing());
  seconds(kRewardedLength + 0.1F);  // real time: the game stands still
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(save().Coins, 1296);
  EXPECT_EQ(log.count(infoLine(VexaAds::kNoLevelController)), 0);
}

TEST_F(LevelAdsTest, ASkippedVideoPaysNothing) {
  auto& c = winLevel3();
  c.ShowRewardedAdNow();
  frames(30);
  ASSERT_TRUE(ads().closeOverlay());
  seconds(kRewardedLength + 0.1F);
  EXPECT_EQ(save().Coins, 648);
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
}

TEST_F(LevelAdsTest, AFailedShowPaysNothing) {
  auto& c = winLevel3();
  script(AdType::Rewarded, sdk::ads::ShowOutcome::failure(531));
  c.ShowRewardedAdNow();
  seconds(kRewardedLength + 0.1F);
  EXPECT_EQ(save().Coins, 648);
  EXPECT_EQ(log.count("[error] The ad could not be displayed (code 531)"), 1);
}

TEST_F(LevelAdsTest, ACompletedVideoAfterALossRevivesTheCar) {
  auto& c = playWithAds(5);
  gameSeconds(5);
  gm().GameLoose(0);
  gameSeconds(3);
  ASSERT_TRUE(c.Game_Elements.continueScreen->activeSelf());
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);

  c.ShowRewardedAdNow();
  seconds(kRewardedLength + 0.1F);
  EXPECT_TRUE(gm().GameStatus.empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_FALSE(c.TimerPaused);
}

// Something that takes the game's focus holds the level as a pause would: the countdown, the car and
// the physics stand still until it is gone, and the game's own time scale is left as it was.
enum class Holder { Interstitial, RewardedVideo, FocusLoss };
struct HoldCase {
  const char* name;
  Holder holder;
};

class LevelHoldTest : public LevelAdsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LevelHoldTest, TheCountdownTheCarAndThePhysicsStandStill) {
  const HoldCase& p = GetParam();
  auto& c = playWithAds(1);
  gameSeconds(2);
  engine::GameObject* car = c.chosenCar();
  car->getComponent<engine::Rigidbody>()->setVelocity({0.0F, 0.0F, 10.0F});
  frames(2);
  const float timeLeft = c.LevelTime;
  const glm::vec3 at = car->transform().position();

  switch (p.holder) {
    case Holder::Interstitial: VexaAds::instance->ShowInterstitial(); break;
    case Holder::RewardedVideo: VexaAds::instance->ShowRewarded([] {}); break;
    case Holder::FocusLoss: engine::Application::setFocused(false); break;
  }
  seconds(4.0F);
  EXPECT_FLOAT_EQ(c.LevelTime, timeLeft) << p.name;
  EXPECT_NEAR(glm::distance(car->transform().position(), at), 0.0F, 0.05F) << p.name;
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F) << p.name;

  switch (p.holder) {
    case Holder::Interstitial: seconds(kInterstitialLength - 3.9F); break;
    case Holder::RewardedVideo: ASSERT_TRUE(ads().closeOverlay()); break;
    case Holder::FocusLoss: engine::Application::setFocused(true); break;
  }
  ASSERT_FALSE(ads().isShowing());
  seconds(3.0F);
  EXPECT_LT(c.LevelTime, timeLeft - 1.0F) << p.name;
  EXPECT_GT(glm::distance(car->transform().position(), at), 5.0F) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Holders, LevelHoldTest,
                         ::testing::Values(HoldCase{"Interstitial", Holder::Interstitial},
                                           HoldCase{"RewardedVideo", Holder::RewardedVideo},
                                           HoldCase{"FocusLoss", Holder::FocusLoss}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The shipped configuration caps interstitials: none before the first level is won, and then at
// least the configured interval between two. A capped request is logged like an unloaded one.
class CappedLevelAdsTest : public LevelAdsTest {
 protected:
  CappedLevelAdsTest() { withCapping_ = true; }
};

TEST_F(CappedLevelAdsTest, NoInterstitialBeforeTheFirstWinThenOneAtMostPerInterval) {
  setSceneText("LevelSelection", R"JSON({"objects": [{"id": "l", "name": "Levels"}]})JSON");
  auto& c = playWithAds(1);
  ASSERT_EQ(save().Level, 1);
  VexaAds::instance->ShowInterstitial();
  EXPECT_FALSE(ads().isShowing());
  frames(1);
  EXPECT_EQ(log.count("[error] No interstitial now: held back by frequency capping (code 505)"), 1);

  save().Level = 2;
  c.NextLevel();
  EXPECT_TRUE(ads().isShowing());
  seconds(kInterstitialLength + 2.0F);
  ASSERT_FALSE(ads().isShowing());
  ASSERT_TRUE(ads().isReady(AdType::Interstitial));
  VexaAds::instance->ShowInterstitial();
  EXPECT_FALSE(ads().isShowing()) << "too soon after the last one";
  seconds(45.0F);
  VexaAds::instance->ShowInterstitial();
  EXPECT_TRUE(ads().isShowing());
}

// A scene change of the level controller and whether an interstitial was ready for it.
struct ChangeCase {
  const char* name;
  void (zelko_GameController::*handler)();
  const char* target;
  bool adReady;
};

class LevelSceneChangeTest : public LevelAdsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LevelSceneChangeTest, TheLoadStartsInTheSameCallWhetherOrNotAnAdShows) {
  const ChangeCase& p = GetParam();
  setSceneText("MainMenu", R"JSON({"objects": [{"id": "m", "name": "Menu"}]})JSON");
  setSceneText("LevelSelection", R"JSON({"objects": [{"id": "l", "name": "Levels"}]})JSON");
  auto& c = playWithAds(1, p.adReady ? LoadOutcome::fill() : LoadOutcome::noFill());
  ASSERT_EQ(ads().isReady(AdType::Interstitial), p.adReady);

  (c.*p.handler)();
  EXPECT_NE(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_EQ(ads().isShowing(), p.adReady);

  frames(3);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), p.target);
  EXPECT_EQ(ads().isShowing(), p.adReady);  // the ad runs on over the next scene
  EXPECT_EQ(log.count("[error] No ad is loaded for this format yet (code 503)"), p.adReady ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, LevelSceneChangeTest,
    ::testing::Values(ChangeCase{"MainMenuWithAd", &zelko_GameController::MainMenu, "MainMenu", true},
                      ChangeCase{"MainMenuWithoutAd", &zelko_GameController::MainMenu, "MainMenu", false},
                      ChangeCase{"NextLevelWithAd", &zelko_GameController::NextLevel, "LevelSelection", true},
                      ChangeCase{"NextLevelWithoutAd", &zelko_GameController::NextLevel, "LevelSelection", false},
                      ChangeCase{"RetryWithAd", &zelko_GameController::RetryLevel, "Gameplay", true},
                      ChangeCase{"RetryWithoutAd", &zelko_GameController::RetryLevel, "Gameplay", false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services_test
