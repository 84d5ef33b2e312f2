// The ad service with the level controller: rewarded videos reach it, interstitials come before
// its scene changes. Runs on the gameplay tests' five-level scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "gameplay/level_fixture.h"
#include "services/ad_service_fixture.h"

namespace services_test {
namespace {

using sdk::ads::AdType;
using sdk::ads::LoadOutcome;

// Layers the ad service fixture over the level fixture, so one test can drive the ads and the
// level controller together.
class LevelAdsTest : public AdServiceTestOf<gameplay_test::LevelTest> {
 protected:
  // The service starts in the splash scene and has both formats loaded before the level starts.
  zelko_GameController& playWithAds(int level, LoadOutcome interstitial = LoadOutcome::fill()) {
    startService();
    script(AdType::Interstitial, interstitial);
    script(AdType::Rewarded, LoadOutcome::fill());
    seconds(kBothLoaded);
    // Only the rewarded video is required here, because a caller may script the interstitial not
    // to fill.
    EXPECT_TRUE(ads().isReady(AdType::Rewarded));
    return play(level);
  }
  // Wins level 3 with 60 s left: 648 coins.
  zelko_GameController& winLevel3() {
    auto& c = playWithAds(3);
    // Zeroed once the level is running, so the total checked below is the win's payment alone.
    save().Coins = 0;
    c.LevelTime = 60.0F;
    gm().TaskComplete();
    gm().TaskComplete();
    gameSeconds(2);
    EXPECT_EQ(save().Coins, 648);
    // The game is now stopped, so tests that go on from here have to wait in real time with
    // seconds or frames.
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
  // The win's 648 coins are paid a second time: 648 + 648 = 1296.
  EXPECT_EQ(save().Coins, 1296);
  EXPECT_EQ(log.count(infoLine(VexaAds::kNoLevelController)), 0);
}

TEST_F(LevelAdsTest, ASkippedVideoPaysNothing) {
  auto& c = winLevel3();
  c.ShowRewardedAdNow();
  frames(30);
  ASSERT_TRUE(ads().closeOverlay());
  // Waiting out the whole length after the early close shows that no payment arrives late.
  seconds(kRewardedLength + 0.1F);
  EXPECT_EQ(save().Coins, 648);
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
}

TEST_F(LevelAdsTest, AFailedShowPaysNothing) {
  auto& c = winLevel3();
  // The video has already loaded, so this failure strikes when it is shown.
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
  // The loss has put up the continue screen and stopped time. The video has to undo all of that:
  // clear the status, restart time, hide the screen and let the timer run.
  ASSERT_TRUE(c.Game_Elements.continueScreen->activeSelf());
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);

  c.ShowRewardedAdNow();
  seconds(kRewardedLength + 0.1F);
  EXPECT_TRUE(gm().GameStatus.empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_FALSE(c.TimerPaused);
}

// A scene change of the level controller and whether an interstitial was ready for it.
struct ChangeCase {
  const char* name;
  // The controller method that asks for the scene change, called through this pointer on the
  // running controller.
  void (zelko_GameController::*handler)();
  // Name of the scene that must be active once the load has finished.
  const char* target;
  bool adReady;
};

// One ChangeCase per run, on top of the ad and level helpers.
class LevelSceneChangeTest : public LevelAdsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LevelSceneChangeTest, TheLoadStartsInTheSameCallWhetherOrNotAnAdShows) {
  const ChangeCase& p = GetParam();
  setSceneText("MainMenu", R"JSON({"objects": [{"id": "m", "name": "Menu"}]})JSON");
  setSceneText("LevelSelection", R"JSON({"objects": [{"id": "l", "name": "Levels"}]})JSON");
  auto& c = playWithAds(1, p.adReady ? LoadOutcome::fill() : LoadOutcome::noFill());
  ASSERT_EQ(ads().isReady(AdType::Interstitial), p.adReady);

  (c.*p.handler)();
  // Checked before any frame runs: the load must already be pending when the handler returns, so
  // it cannot be waiting for the ad to close.
  EXPECT_NE(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_EQ(ads().isShowing(), p.adReady);

  frames(3);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), p.target);
  EXPECT_EQ(ads().isShowing(), p.adReady);  // the ad runs on over the next scene
  // Without a loaded ad the attempt to show one logs a single error, and the scene changes all the
  // same.
  EXPECT_EQ(log.count("[error] No ad is loaded for this format yet (code 503)"), p.adReady ? 0 : 1);
}

// Each handler runs once with an interstitial and once without. The case names become part of the
// test names, so they must be unique and hold only letters, digits or underscores.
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
