/*
 * Tests VexaAds, the game's ad service, on scripted SDK outcomes and simulated time. Most tests
 * start the service from its prefab, script what loads and shows will yield, let seconds pass,
 * then read the overlay, the banners and the exact log lines. The instance and the manager are
 * static, so tests reach them without holding the object. Scripting goes through the manager and
 * therefore has to follow startService. Interstitial capping is off here, as the fixture removes
 * it from the configuration.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/services/ad_service_fixture.h"
#include "support/game_test.h"

namespace services_test {
namespace {

using sdk::ads::AdType;
using sdk::ads::BannerPosition;
using sdk::ads::BannerSize;
using sdk::ads::LoadOutcome;
using sdk::ads::ShowOutcome;

TEST_F(AdServiceTest, StartBuildsTheManagerFromTheSdkConfigurationAndPlacesTheBanner) {
  // The overrides set both banner fields, so the checks below show that Start reads them from the
  // component.
  startService(R"JSON({"objects": [
    {"prefab": "services/ad_service.json", "id": "ads",
     "overrides": {"adService": {"components": {"VexaAds": {"adSize": "Large", "adPos": "BottomCenter"}}}}}
  ]})JSON");

  EXPECT_TRUE(sdk::ads::Settings::invokeEventsOnMainThread());
  EXPECT_TRUE(ads().isInitialized());
  EXPECT_EQ(ads().managerId(), "drivetime-main");  // index 0 of assets/sdk/ads.json
  EXPECT_TRUE(ads().adsOnReturnToApp());

  const auto& placed = VexaAds::instance->placedBanner();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->size(), BannerSize::Large);
  EXPECT_EQ(placed->position(), BannerPosition::BottomCenter);
  // Start only prepares the banner: it has a size and a position but stays off screen until
  // ShowBanner is called.
  EXPECT_FALSE(placed->isShown());
  EXPECT_EQ(VexaAds::shownBanner(), nullptr);

  // Its object has left the splash scene for the one that outlives scene changes.
  EXPECT_EQ(VexaAds::instance->gameObject().scene(), &engine::SceneManager::persistentScene());
  // The completion action slot is still empty: only the service's own reward handler listens.
  EXPECT_EQ(ads().onRewardedCompleted.subscriberCount(), 1U);
}

TEST_F(AdServiceTest, RequestsBeforeTheManagerExistsAreIgnored) {
  auto& object = engine::GameObject::create("AdService");
  auto& service = object.addComponent<VexaAds>();  // awake ran; start comes with the next frame
  ASSERT_EQ(VexaAds::instance, &service);
  // The instance is set on awake, the manager only on start. Requests made in between find a
  // service that has nothing to forward them to.
  ASSERT_EQ(VexaAds::_manager, nullptr);

  int calls = 0;
  service.ShowBanner();
  service.ShowInterstitial();
  service.ShowRewarded([&calls] { ++calls; });
  EXPECT_EQ(VexaAds::shownBanner(), nullptr);
  // Such early requests leave no trace in the log, unlike requests to a manager that exists but
  // failed to initialise.
  EXPECT_TRUE(log.lines().empty());

  frames(1);
  ASSERT_NE(VexaAds::_manager, nullptr);
  EXPECT_EQ(ads().onRewardedCompleted.subscriberCount(), 1U);  // the early action was not kept
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(calls, 0);
}

TEST_F(AdServiceTest, AMissingSdkConfigurationLeavesTheManagerUninitialisedAndShowsLogFailures) {
  testing_support::TempDir dir;
  // Must come before startService, which builds the manager from whatever configuration file is
  // set at that moment. It also replaces the uncapped file chosen in SetUp.
  sdk::ads::Settings::setConfigFile(dir.path() / "missing.json");
  startService();
  EXPECT_FALSE(ads().isInitialized());
  EXPECT_FALSE(log.texts(engine::log::Level::Error).empty());

  // Drops the errors of the failed start, leaving just what the two show requests write.
  log.clear();
  VexaAds::instance->ShowInterstitial();
  VexaAds::instance->ShowRewarded([] {});
  frames(1);
  // One line for each format: both requests reach the manager and both are refused with the same
  // code.
  EXPECT_EQ(log.count("[error] The ad SDK is not initialised (code -1)"), 2);
}

TEST_F(AdServiceTest, ShowBannerTwiceLeavesOneBannerShownAndHideReleasesIt) {
  startService();
  script(AdType::Banner, LoadOutcome::fill());
  VexaAds::instance->ShowBanner();
  VexaAds::instance->ShowBanner();
  // A banner takes 0.5 s to load, so after 0.6 s it is visible. Both ShowBanner calls were made
  // before the first load could finish.
  seconds(0.6F);

  ASSERT_NE(VexaAds::shownBanner(), nullptr);
  ASSERT_EQ(ads().visibleBanners().size(), 1U);
  EXPECT_EQ(ads().visibleBanners().front(), VexaAds::shownBanner());
  // The position set in the prefab, as this scene has no overrides.
  EXPECT_EQ(VexaAds::shownBanner()->position(), BannerPosition::TopCenter);

  // Kept so that the release can be checked after the service has let go of the banner.
  const auto shown = VexaAds::shownBanner();
  VexaAds::instance->HideBanner();
  EXPECT_EQ(VexaAds::shownBanner(), nullptr);
  EXPECT_TRUE(shown->isReleased());
  EXPECT_TRUE(ads().visibleBanners().empty());

  VexaAds::instance->HideBanner();  // nothing shown: nothing happens
  EXPECT_EQ(VexaAds::shownBanner(), nullptr);
}

TEST_F(AdServiceTest, BannerComponentsShowAndHideTheBannerAsTheirScenesStart) {
  startService();
  script(AdType::Banner, LoadOutcome::fill());
  // The scene asks for the banner by itself: the component reaches the running service, which
  // outlived the splash scene.
  loadSceneText(R"JSON({"objects": [{"id": "b", "name": "Banner", "components": [{"type": "AdShowb"}]}]})JSON",
                "MainMenu");
  seconds(0.6F);
  EXPECT_EQ(ads().visibleBanners().size(), 1U);

  loadSceneText(R"JSON({"objects": [{"id": "h", "name": "NoBanner", "components": [{"type": "AdShowh"}]}]})JSON",
                "Gameplay");
  // Hiding needs no load time, so the one frame in which the component starts is enough.
  frames(1);
  EXPECT_EQ(VexaAds::shownBanner(), nullptr);
  EXPECT_TRUE(ads().visibleBanners().empty());
}

using NoServiceTest = testing_support::GameTest;

TEST_F(NoServiceTest, BannerComponentsWithoutTheAdServiceDoNothing) {
  loadSceneText(
      R"JSON({"objects": [{"id": "b", "name": "Banner", "components": [{"type": "AdShowb"}, {"type": "AdShowh"}]}]})JSON",
      "MainMenu");
  // Both components start in this frame and must cope with a null instance; getting through it is
  // the main check.
  frames(1);
  EXPECT_EQ(VexaAds::instance, nullptr);
}

// One load or show outcome of one format and the log line the service writes for it.
struct EventCase {
  // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  AdType type;
  // Scripted right after the service starts, before the first load completes.
  LoadOutcome load;
  std::optional<ShowOutcome> show;  // the service is asked to show the format when set
  // The complete line with its level prefix. Failed loads are expected at info level, failed shows
  // at error level.
  std::string line;
};

class AdEventLogTest : public AdServiceTestOf<testing_support::GameTest>,
                       public ::testing::WithParamInterface<EventCase> {};

TEST_P(AdEventLogTest, WritesTheEventsLine) {
  const EventCase& c = GetParam();
  startService();
  script(c.type, c.load);
  // 2.1 s covers the slower format, rewarded at 2 s, so the load outcome is in for either one
  // before a show is asked for.
  seconds(kBothLoaded);
  if (c.show) {
    script(c.type, *c.show);
    if (c.type == AdType::Interstitial) {
      VexaAds::instance->ShowInterstitial();
    } else {
      VexaAds::instance->ShowRewarded([] {});
    }
    // Gives the show's event a frame to reach the log.
    frames(1);
  }
  // Exactly one: a missing line and a repeated one both fail, and the message then prints the
  // whole log.
  EXPECT_EQ(log.count(c.line), 1) << ::testing::PrintToString(log.lines());
}

// The two NotLoaded cases script a show that would open, after a load that gave no ad. They still
// expect code 503, because without a loaded ad the scripted show is not reached. The ShowError
// cases fill first, so their code comes from the show itself.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdEventLogTest,
    ::testing::Values(EventCase{"InterstitialLoaded", AdType::Interstitial, LoadOutcome::fill(), std::nullopt,
                                "[info] Interstitial ad loaded"},
                      EventCase{"InterstitialNoFill", AdType::Interstitial, LoadOutcome::noFill(), std::nullopt,
                                "[info] Interstitial ad failed to load: No ad available for this request"},
                      EventCase{"InterstitialLoadError", AdType::Interstitial, LoadOutcome::failure(520), std::nullopt,
                                "[info] Interstitial ad failed to load: Network error while loading the ad"},
                      EventCase{"InterstitialShowError", AdType::Interstitial, LoadOutcome::fill(),
                                ShowOutcome::failure(531), "[error] The ad could not be displayed (code 531)"},
                      EventCase{"InterstitialNotLoaded", AdType::Interstitial, LoadOutcome::noFill(),
                                ShowOutcome::open(), "[error] No ad is loaded for this format yet (code 503)"},
                      EventCase{"RewardedLoaded", AdType::Rewarded, LoadOutcome::fill(), std::nullopt,
                                "[info] Rewarded video loaded"},
                      EventCase{"RewardedNoFill", AdType::Rewarded, LoadOutcome::noFill(), std::nullopt,
                                "[info] Rewarded video failed to load: No ad available for this request"},
                      EventCase{"RewardedLoadError", AdType::Rewarded, LoadOutcome::failure(521), std::nullopt,
                                "[info] Rewarded video failed to load: The ad request timed out"},
                      EventCase{"RewardedShowError", AdType::Rewarded, LoadOutcome::fill(), ShowOutcome::failure(530),
                                "[error] The loaded ad has expired (code 530)"},
                      EventCase{"RewardedNotLoaded", AdType::Rewarded, LoadOutcome::failure(520), ShowOutcome::open(),
                                "[error] No ad is loaded for this format yet (code 503)"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(AdServiceTest, AnInterstitialLogsOpeningClickAndCloseAndNeedsNoOneToWait) {
  startService();
  loadBoth();
  VexaAds::instance->ShowInterstitial();
  ASSERT_TRUE(ads().isShowing());
  // Read while the ad is on screen, since the overlay's ad is what the opening line must describe.
  const std::string metadata = ads().overlay().ad.toString();
  frames(1);
  EXPECT_EQ(log.count(infoLine(VexaAds::kInterstitialOpening) + metadata), 1);

  ads().clickOverlay();
  frames(1);
  EXPECT_EQ(log.count("[info] Interstitial ad clicked"), 1);

  // Together with the two frames already run, this passes the ad's 5 s length.
  seconds(kInterstitialLength);
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(log.count("[info] Interstitial ad closed"), 1);
}

TEST_F(AdServiceTest, AdsRunOnRealTimeWhileTheGameIsPaused) {
  startService();
  // Time stops before loading, so the 2.1 s of loading as well as the 5 s of showing have to pass
  // on real time.
  engine::Time::setTimeScale(0.0F);
  loadBoth();
  VexaAds::instance->ShowInterstitial();
  seconds(kInterstitialLength + 0.1F);
  EXPECT_EQ(log.count("[info] Interstitial ad closed"), 1);
}

TEST_F(AdServiceTest, ACompletedVideoWithoutALevelControllerRunsOnlyTheLatestAction) {
  startService();
  std::vector<std::string> calls;
  // Asked before anything is loaded: the show fails, but the action stays the latest one.
  VexaAds::instance->ShowRewarded([&calls] { calls.emplace_back("first"); });
  loadBoth();
  VexaAds::instance->ShowRewarded([&calls] { calls.emplace_back("second"); });
  // The second request replaced the first action instead of adding to it; otherwise there would be
  // three subscribers.
  EXPECT_EQ(ads().onRewardedCompleted.subscriberCount(), 2U);  // the service's handler and one action

  frames(1);
  ads().clickOverlay();
  // The full 15 s, on top of the frame above, carry the video to its end, which is what earns the
  // reward.
  seconds(kRewardedLength);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  // Written by the service's own reward handler, which looks for a level controller and finds none
  // in this scene.
  EXPECT_EQ(log.count(infoLine(VexaAds::kNoLevelController)), 1);
  EXPECT_EQ(log.count("[info] Rewarded video clicked"), 1);
  EXPECT_EQ(log.count("[info] Rewarded video closed"), 1);
  // Comes from the first request, made before the load; the second one found a loaded video.
  EXPECT_EQ(log.count("[error] No ad is loaded for this format yet (code 503)"), 1);
}

TEST_F(AdServiceTest, ASkippedVideoRunsNoAction) {
  startService();
  loadBoth();
  int calls = 0;
  VexaAds::instance->ShowRewarded([&calls] { ++calls; });
  frames(30);
  ASSERT_TRUE(ads().closeOverlay());  // the player closes it half a second in
  // Waits past the point where the video would have ended, so a reward that arrived late would be
  // caught.
  seconds(kRewardedLength);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.count("[info] Rewarded video closed"), 1);
  // The missing line shows that the service's own handler did not run either: closing early raises
  // no completion at all.
  EXPECT_EQ(log.count(infoLine(VexaAds::kNoLevelController)), 0);
}

TEST_F(AdServiceTest, ReturningToTheAppShowsAnInterstitial) {
  startService();
  loadBoth();
  // Calls the focus handler directly, first losing and then regaining focus, as a player leaving
  // the app and coming back would.
  VexaAds::instance->onApplicationFocus(false);
  VexaAds::instance->onApplicationFocus(true);
  ASSERT_TRUE(ads().isShowing());
  // Both formats are loaded, so this shows that the return picks the interstitial and not the
  // rewarded video.
  EXPECT_EQ(ads().overlay().kind, AdType::Interstitial);
  frames(1);
  EXPECT_EQ(log.count(infoLine(VexaAds::kInterstitialOpening) + ads().overlay().ad.toString()), 1);
  // The placement tells this ad apart from one requested through ShowInterstitial.
  EXPECT_NE(ads().overlay().ad.toString().find("placement=return-to-app"), std::string::npos);
}

TEST_F(AdServiceTest, TheServiceSurvivesSceneChangesAndAdsGoOn) {
  startService();
  // Plain pointers taken before the change; equal addresses afterwards mean that neither service
  // nor manager was rebuilt.
  VexaAds* service = VexaAds::instance;
  const auto* manager = VexaAds::_manager.get();
  setSceneText("MainMenu", R"JSON({"objects": [{"id": "m", "name": "Menu"}]})JSON");
  // The change is only requested here and takes effect during the frames that loadBoth runs, so
  // the ads load across it.
  engine::SceneManager::loadScene("MainMenu");
  loadBoth();

  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
  EXPECT_EQ(VexaAds::instance, service);
  EXPECT_EQ(VexaAds::_manager.get(), manager);
  EXPECT_NE(engine::GameObject::find("VexaAds"), nullptr);
  EXPECT_EQ(log.count("[info] Interstitial ad loaded"), 1);
}

TEST_F(AdServiceTest, ASecondServiceDoesNotReplaceTheInstanceNorSpeedUpTheAds) {
  startService();
  VexaAds* first = VexaAds::instance;
  loadSceneText(kServiceScene, "SplashScreen");  // the splash scene again, with its own service
  frames(1);
  EXPECT_EQ(VexaAds::instance, first);
  // Both service objects now live in the persistent scene, but only the first one is the instance.
  EXPECT_EQ(engine::SceneManager::persistentScene().roots().size(), 2U);

  loadBoth();
  VexaAds::instance->ShowInterstitial();
  frames(1);
  // A single opening line also shows that the second service did not add another set of log
  // handlers to the manager.
  EXPECT_EQ(log.count(infoLine(VexaAds::kInterstitialOpening) + ads().overlay().ad.toString()), 1);
  // One manager update a frame: the ad still runs its whole length.
  seconds(kInterstitialLength - 0.5F);
  EXPECT_TRUE(ads().isShowing());
  seconds(0.6F);
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(log.count("[info] Interstitial ad closed"), 1);
}

}  // namespace
}  // namespace services_test
