/*
 * Drives a mediation manager through simulated time and checks the events and state that result.
 * The fixture turns each event into a string, steps the clock in 0.1 s frames and hands over what
 * has gathered since the last look. Events normally wait in a queue until update(), so after a
 * request a test needs an update, if only of zero seconds, before it can see the answer. The fill
 * rate of 1 makes loads succeed unless a test scripts an outcome on the provider. The capping
 * tests work without the fixture and set up managers and settings themselves.
 */
#include "sdk/ads/mediation_manager.h"

#include <gtest/gtest.h>

#include "ads_test_config.h"
#include "sdk/ads/settings.h"

namespace sdk::ads {
namespace {

using Events = std::vector<std::string>;

// Builds an initialised manager on the test configuration and records every event it delivers as
// one string, in delivery order.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::reset();
    Settings::setInvokeEventsOnMainThread(true);
    manager_ = make();
    // Listeners go on before initialize(), which starts the first loads, so no event can slip by
    // unrecorded.
    record(*manager_, events_);
    ASSERT_TRUE(manager_->initialize());
  }
  void TearDown() override { Settings::reset(); }

  // Sends the JSON through the real parser, so an edited configuration must still be valid. It
  // uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
  static std::shared_ptr<MediationManager> make(std::uint32_t seed = 7,
                                                nlohmann::json config = test::testConfigJson()) {
    std::string error;
    auto parsed = AdsConfig::parse(config.dump(), "test.json", error);
    EXPECT_TRUE(parsed) << error;
    return std::make_shared<MediationManager>(std::move(parsed), 0, seed);
  }

  // The listeners keep a reference to the list, so it must stay alive as long as the manager
  // delivers events. A show without a placement is recorded with an empty name, which is why the
  // expected "opening " strings end in a space.
  static void record(MediationManager& m, Events& out) {
    m.onInterstitialLoaded.subscribe([&out] { out.emplace_back("interstitial loaded"); });
    m.onInterstitialFailedToLoad.subscribe([&out](const ErrorCode& e) {
      out.push_back("interstitial failed to load " + std::to_string(e.value()) + " " + e.message());
    });
    m.onInterstitialOpening.subscribe(
        [&out](const AdMetadata& a) { out.push_back("interstitial opening " + a.placement); });
    m.onInterstitialFailedToShow.subscribe(
        [&out](const std::string& t) { out.push_back("interstitial failed to show " + t); });
    m.onInterstitialClicked.subscribe([&out] { out.emplace_back("interstitial clicked"); });
    m.onInterstitialClosed.subscribe([&out] { out.emplace_back("interstitial closed"); });
    m.onRewardedLoaded.subscribe([&out] { out.emplace_back("rewarded loaded"); });
    m.onRewardedFailedToLoad.subscribe([&out](const ErrorCode& e) {
      out.push_back("rewarded failed to load " + std::to_string(e.value()) + " " + e.message());
    });
    m.onRewardedOpening.subscribe([&out](const AdMetadata& a) { out.push_back("rewarded opening " + a.placement); });
    m.onRewardedFailedToShow.subscribe([&out](const std::string& t) { out.push_back("rewarded failed to show " + t); });
    m.onRewardedClicked.subscribe([&out] { out.emplace_back("rewarded clicked"); });
    m.onRewardedCompleted.subscribe([&out] { out.emplace_back("rewarded completed"); });
    m.onRewardedClosed.subscribe([&out] { out.emplace_back("rewarded closed"); });
  }

  // Advances in frames of 0.1 s, the way the game calls update() every frame.
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a product such as 28.999 becomes 29 frames
    // and is not cut to 28.
    for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i) manager_->update(0.1);
  }
  // Empties the list as it returns it, so each check covers just the events since the previous
  // call.
  Events take() { return std::exchange(events_, {}); }

  std::shared_ptr<MediationManager> manager_;
  Events events_;
};

TEST_F(ManagerTest, LoadsBothFullScreenFormatsAfterTheLoadDelay) {
  run(0.9);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(manager_->isReady(AdType::Interstitial));
  // The tenth frame completes the 1 s delay. Ten times 0.1 adds up to slightly less than 1.0 in
  // doubles, so a timer compared without any tolerance would miss this frame.
  run(0.1);
  EXPECT_EQ(take(), (Events{"interstitial loaded", "rewarded loaded"}));
  EXPECT_TRUE(manager_->isReady(AdType::Interstitial));
  EXPECT_TRUE(manager_->isLoaded(AdType::Rewarded));
}

TEST_F(ManagerTest, InterstitialOpensIsClickedClosesAndReloads) {
  run(1.0);
  take();
  manager_->show(AdType::Interstitial);
  EXPECT_TRUE(manager_->isShowing());
  EXPECT_TRUE(take().empty()) << "events wait for the main loop's update";
  // Zero seconds deliver the queue without moving the clock, so the overlay below still shows its
  // full 5 s.
  manager_->update(0.0);
  EXPECT_EQ(take(), Events{"interstitial opening "});

  // A reference to the manager's live overlay: the checks after run() see the new values without
  // fetching it again.
  const AdOverlay& o = manager_->overlay();
  EXPECT_EQ(o.kind, AdType::Interstitial);
  EXPECT_DOUBLE_EQ(o.secondsLeft, 5.0);
  EXPECT_FALSE(o.closeable);
  EXPECT_FALSE(manager_->closeOverlay()) << "the close control appears after 2 s";
  EXPECT_TRUE(manager_->clickOverlay());
  run(2.0);
  EXPECT_TRUE(o.closeable);
  EXPECT_NEAR(o.secondsLeft, 3.0, 1e-9);
  run(3.0);  // ends by itself, so a headless run never waits on a close
  EXPECT_FALSE(manager_->isShowing());
  EXPECT_EQ(take(), (Events{"interstitial clicked", "interstitial closed"}));
  // The next load starts when the ad ends, so after the 1 s load delay an interstitial is ready
  // again without a call to load().
  run(1.0);
  EXPECT_EQ(take(), Events{"interstitial loaded"});
}

TEST_F(ManagerTest, RewardedVideoCompletesOnlyAtItsEnd) {
  run(1.0);
  take();
  manager_->show(AdType::Rewarded);
  EXPECT_TRUE(manager_->overlay().closeable) << "a video may be skipped at any time";
  EXPECT_TRUE(manager_->overlay().rewardOnEnd);
  // Leaves one frame of the 10 s video, to show that the reward does not come early. At the end,
  // completion is delivered before closing.
  run(9.9);
  EXPECT_EQ(take(), Events{"rewarded opening "});
  EXPECT_TRUE(manager_->isShowing());
  run(0.1);
  EXPECT_EQ(take(), (Events{"rewarded completed", "rewarded closed"}));
  EXPECT_FALSE(manager_->isShowing());
}

TEST_F(ManagerTest, ClosingARewardedVideoEarlySkipsTheReward) {
  run(1.0);
  take();
  manager_->show(AdType::Rewarded);
  run(9.9);
  EXPECT_TRUE(manager_->closeOverlay());
  // Also long enough for the 1 s reload, hence the "loaded" at the end of the list.
  run(5.0);  // more time than the video had left: nothing completes later either
  EXPECT_EQ(take(), (Events{"rewarded opening ", "rewarded closed", "rewarded loaded"}));
  EXPECT_FALSE(manager_->closeOverlay()) << "nothing left to close";
}

TEST_F(ManagerTest, FailedLoadsReportTheirCodeAndRetryAfterTheRetryDelay) {
  // Scripted outcomes are used up in order, per format, and then the fill rate decides again. The
  // first loads were already started in SetUp, so an outcome is settled when a load ends, not when
  // it begins.
  manager_->provider().scriptLoad(AdType::Interstitial, LoadOutcome::noFill());
  manager_->provider().scriptLoad(AdType::Interstitial, LoadOutcome::failure(520));
  manager_->provider().scriptLoad(AdType::Rewarded, LoadOutcome::failure(777));
  run(1.0);
  EXPECT_EQ(take(), (Events{"interstitial failed to load 502 no fill", "rewarded failed to load 777 Unknown error"}));
  // The loads failed at 1.0 s. The retry starts at 4.0 s and ends at 5.0 s, so nothing may arrive
  // by 3.9 s.
  run(2.9);
  EXPECT_TRUE(take().empty());
  run(1.1);  // retry delay 3 s, then the load delay 1 s
  EXPECT_EQ(take(), (Events{"interstitial failed to load 520 network error", "rewarded loaded"}));
  EXPECT_FALSE(manager_->isReady(AdType::Interstitial));
  // The second interstitial failure came at 5.0 s, and the same 3 s plus 1 s bring the next
  // outcome at 9.0 s.
  run(4.0);
  EXPECT_EQ(take(), Events{"interstitial loaded"});
}

TEST_F(ManagerTest, AnExplicitLoadCutsTheRetryWaitShort) {
  manager_->provider().scriptLoad(AdType::Rewarded, LoadOutcome::noFill());
  run(1.0);
  take();
  // Loading at once gives an ad at 2 s; waiting for the automatic retry would take until 5 s. The
  // repeated call must neither restart the load nor produce a second event.
  manager_->load(AdType::Rewarded);
  manager_->load(AdType::Rewarded);  // one load at a time
  run(1.0);
  EXPECT_EQ(take(), Events{"rewarded loaded"});
}

TEST_F(ManagerTest, ShowFailuresComeAsTheFailedToShowEvent) {
  manager_->show(AdType::Rewarded);  // nothing loaded yet
  manager_->update(0.0);
  EXPECT_EQ(take(), Events{"rewarded failed to show not ready (code 503)"});

  run(1.0);
  take();
  manager_->provider().scriptShow(AdType::Interstitial, ShowOutcome::failure(531));
  manager_->show(AdType::Interstitial);
  manager_->update(0.0);
  EXPECT_EQ(take(), Events{"interstitial failed to show render failed (code 531)"});
  EXPECT_FALSE(manager_->isShowing());
  EXPECT_FALSE(manager_->isReady(AdType::Interstitial)) << "the failed ad is used up";
  // After a failed show the replacement comes after the load delay alone; the 3 s retry delay
  // belongs to failed loads.
  run(1.0);
  EXPECT_EQ(take(), Events{"interstitial loaded"});

  // The rewarded ad has been ready since the first run, because nothing has used it. The refused
  // interstitial leaves the open ad in place, and both answers arrive in the order of the calls.
  manager_->show(AdType::Rewarded);
  manager_->show(AdType::Interstitial);  // only one full-screen ad at a time
  manager_->update(0.0);
  EXPECT_EQ(take(), (Events{"rewarded opening ", "interstitial failed to show already showing (code 504)"}));
  EXPECT_EQ(manager_->overlay().kind, AdType::Rewarded);
}

TEST_F(ManagerTest, WithoutMainLoopDeliveryEventsArriveInsideTheCall) {
  // Switched after the manager was initialised, so the setting has to be read at delivery and not
  // once at the start.
  Settings::setInvokeEventsOnMainThread(false);
  run(1.0);
  take();
  manager_->show(AdType::Rewarded);
  EXPECT_EQ(take(), Events{"rewarded opening "});
  EXPECT_EQ(manager_->pendingEvents(), 0U);
}

TEST_F(ManagerTest, EventsRaisedByAHandlerWaitForTheNextUpdate) {
  run(1.0);
  take();
  // Showing the next ad from the close handler: the new ad's opening belongs to the next frame.
  manager_->onInterstitialClosed.subscribe([this] { manager_->show(AdType::Rewarded); });
  manager_->show(AdType::Interstitial);
  // The first frame delivers the opening. The last one ends the ad and delivers its closing, whose
  // handler queues the rewarded opening; that stays pending because an update does not deliver
  // what its own handlers add.
  run(5.0);
  EXPECT_EQ(take(), (Events{"interstitial opening ", "interstitial closed"}));
  EXPECT_EQ(manager_->pendingEvents(), 1U);
  manager_->update(0.0);
  EXPECT_EQ(take(), Events{"rewarded opening "});
}

TEST_F(ManagerTest, RandomFillFollowsTheSeed) {
  auto config = test::testConfigJson();
  config["fillRate"] = 0.5;
  config["retryDelaySeconds"] = 0.1;
  config["loadDelaySeconds"] = 0.1;
  // Collects about 20 events, or stops after 40 frames, from a manager with the given seed. Delays
  // of 0.1 s give many load outcomes in that time.
  auto draws = [&](std::uint32_t seed) {
    auto m = make(seed, config);
    Events e;
    record(*m, e);
    m->initialize();
    for (int i = 0; i < 40 && e.size() < 20; ++i) {
      m->update(0.1);
      // A ready ad produces no further loads, so it is shown and closed at once to force the next
      // draw. Rewarded ads can be closed from the first moment in this configuration.
      if (m->isReady(AdType::Rewarded)) {
        m->show(AdType::Rewarded);
        m->closeOverlay();
      }
    }
    return e;
  };
  const Events first = draws(42);
  EXPECT_EQ(first, draws(42));
  EXPECT_NE(first, draws(43));
  const auto fills = std::count(first.begin(), first.end(), "rewarded loaded");
  EXPECT_GT(fills, 0);
  EXPECT_LT(fills, static_cast<long>(first.size()));

  // With a fill rate of 0 no load may succeed. The list must still not be empty, which proves that
  // loads were tried and failed.
  config["fillRate"] = 0.0;
  Events none;
  auto m = make(1, config);
  record(*m, none);
  m->initialize();
  for (int i = 0; i < 50; ++i) m->update(0.1);
  EXPECT_EQ(std::count(none.begin(), none.end(), "interstitial loaded"), 0);
  EXPECT_FALSE(none.empty());
}

TEST_F(ManagerTest, BannerViewIsKeptPerSizeUntilReleased) {
  auto a = manager_->getBannerView(BannerSize::Standard);
  EXPECT_EQ(manager_->getBannerView(BannerSize::Standard), a);
  EXPECT_NE(manager_->getBannerView(BannerSize::Large), a);
  a->setPosition(BannerPosition::BottomCenter);
  // Twice the 0.5 s banner delay, so a view that fetched on creation would be loaded by now. The
  // clock starts with show() instead.
  run(1.0);
  EXPECT_FALSE(a->isLoaded()) << "a placed view that is not shown fetches nothing";

  a->show();
  run(0.4);
  EXPECT_FALSE(a->isVisible());
  run(0.1);
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(a->position(), BannerPosition::BottomCenter);
  EXPECT_EQ(a->ad().adUnitId, "b-1");
  // The large view exists but was never shown, so it does not count.
  EXPECT_EQ(manager_->visibleBanners().size(), 1U);

  a->hide();
  EXPECT_FALSE(a->isVisible());
  a->show();
  EXPECT_TRUE(a->isVisible()) << "a hidden view keeps its ad";

  a->release();
  EXPECT_FALSE(a->isVisible());
  a->show();
  EXPECT_FALSE(a->isShown()) << "a released view ignores calls";
  // The old pointer is still held, so the new view cannot be the same object at a reused address.
  auto b = manager_->getBannerView(BannerSize::Standard);
  EXPECT_NE(b, a);
  EXPECT_FALSE(b->isShown());
  EXPECT_TRUE(manager_->visibleBanners().empty());
}

TEST_F(ManagerTest, BannerRetriesAfterNoFill) {
  manager_->provider().scriptLoad(AdType::Banner, LoadOutcome::noFill());
  auto banner = manager_->getBannerView(BannerSize::Standard);
  banner->show();
  run(0.5);
  EXPECT_FALSE(banner->isVisible());
  // The load fails at 0.5 s, the retry starts at 3.5 s and the banner appears at 4.0 s; this stops
  // at 3.9 s.
  run(3.4);
  EXPECT_FALSE(banner->isVisible());
  run(0.1);  // 3 s retry delay and 0.5 s load delay after the first outcome
  EXPECT_TRUE(banner->isVisible());
}

TEST_F(ManagerTest, ReturnToTheAppShowsAReadyInterstitial) {
  run(1.0);
  take();
  manager_->onApplicationFocus(false);
  manager_->onApplicationFocus(true);
  manager_->update(0.0);
  EXPECT_TRUE(take().empty()) << "switched off by default";

  manager_->setAdsOnReturnToApp(true);
  // The loss above was used up by the return that followed it, even though the feature was off at
  // the time, so this gain has nothing to pair with.
  manager_->onApplicationFocus(true);
  manager_->update(0.0);
  EXPECT_TRUE(take().empty()) << "focus without a loss before it is no return";

  manager_->onApplicationFocus(false);
  manager_->onApplicationFocus(true);
  manager_->update(0.0);
  EXPECT_EQ(take(), Events{"interstitial opening return-to-app"});
  EXPECT_EQ(manager_->overlay().ad.placement, "return-to-app");

  // Leaving for the ad's click-through and coming back finds the ad still up: no second one.
  manager_->clickOverlay();
  manager_->onApplicationFocus(false);
  manager_->onApplicationFocus(true);
  run(5.0);
  EXPECT_EQ(take(), (Events{"interstitial clicked", "interstitial closed"}));

  manager_->onApplicationFocus(false);
  manager_->onApplicationFocus(true);  // the next interstitial is still loading: nothing
  // Unlike an explicit show(), which reports "not ready", a return without a ready ad stays
  // silent.
  manager_->update(0.0);
  EXPECT_TRUE(take().empty());
}

TEST_F(ManagerTest, BadFrameTimesDoNotMoveTime) {
  // An infinite step would finish the loads at once, and NaN would spoil any timer it was added
  // to. Afterwards the loads still take exactly their usual 1 s, so a negative step has not set
  // them back either.
  manager_->update(-5.0);
  manager_->update(std::numeric_limits<double>::quiet_NaN());
  manager_->update(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(take().empty());
  run(1.0);
  EXPECT_EQ(take(), (Events{"interstitial loaded", "rewarded loaded"}));
}

// Interstitial capping: none before the player's first win, then at least the configured
// interval from one interstitial's opening to the next. A capped request fails like an unloaded one.
TEST(ManagerCapping, HoldsInterstitialsBackUntilTheFirstWinAndForTheInterval) {
  struct Case {
    const char* name;
    int levelsWon;
    double secondsSinceLast;  // < 0: no interstitial shown before
    bool opens;
  };
  const Case cases[] = {
      {"fresh player", 0, -1.0, false},
      {"first level won", 1, -1.0, true},
      {"too soon after the last", 3, 20.0, false},
      {"just before the interval ends", 3, 29.9, false},
      {"the interval has passed", 3, 30.0, true},
  };
  for (const Case& c : cases) {
    Settings::reset();
    Settings::setInvokeEventsOnMainThread(false);
    nlohmann::json config = test::testConfigJson();
    // One win is needed before the first interstitial, then 30 s between openings. The shared
    // configuration has neither this block nor an error named "capped", so both are added here.
    config["interstitialCapping"] = {{"levelsWonBeforeFirst", 1}, {"minIntervalSeconds", 30}};
    config["errors"].push_back({{"code", 505}, {"name", "capped"}, {"text", "capped"}});
    // Lets the first ad be closed in the moment it opens, so the seconds simulated afterwards
    // equal the time since its opening.
    config["closeableAfterSeconds"] = 0;
    std::string error;
    auto parsed = AdsConfig::parse(config.dump(), "test.json", error);
    ASSERT_TRUE(parsed) << error;
    MediationManager m(std::move(parsed), 0, 7);
    Events events;
    m.onInterstitialOpening.subscribe([&events](const AdMetadata&) { events.emplace_back("opening"); });
    m.onInterstitialFailedToShow.subscribe([&events](const std::string& t) { events.push_back("failed " + t); });
    ASSERT_TRUE(m.initialize());
    // A single step covers the whole load delay, so an interstitial is ready in every row and a
    // refusal can come from capping alone.
    m.update(1.0);
    m.setLevelsWon(c.levelsWon);
    if (c.secondsSinceLast >= 0.0) {
      m.show(AdType::Interstitial);
      ASSERT_TRUE(m.isShowing()) << c.name;
      m.closeOverlay();
      // Drops the first ad's opening, so the final comparison sees just the second request.
      events.clear();
      // The next ad loads in 1 s; the rest of the wait is spent in small frames.
      for (int i = 0; i < static_cast<int>(c.secondsSinceLast * 10.0 + 0.5); ++i) m.update(0.1);
    }
    // 29.9 s make 299 frames and are refused, 30.0 s make 300 and pass: the limit itself counts as
    // enough. The reload took 1 s of that, so a refusal must carry code 505 and not the 503 of an
    // ad that is not ready.
    m.show(AdType::Interstitial);
    EXPECT_EQ(m.isShowing(), c.opens) << c.name;
    EXPECT_EQ(events, c.opens ? Events{"opening"} : Events{"failed capped (code 505)"}) << c.name;
  }
  // No fixture cleans up here, and the direct delivery set above would carry over into later
  // tests.
  Settings::reset();
}

TEST(ManagerCapping, WithoutCappingInTheFileEveryReadyInterstitialOpens) {
  Settings::reset();
  std::string error;
  auto parsed = AdsConfig::parse(test::testConfigText(), "test.json", error);
  ASSERT_TRUE(parsed) << error;
  MediationManager m(std::move(parsed), 0, 7);
  ASSERT_TRUE(m.initialize());
  m.update(1.0);
  // No wins have been reported to this manager, so a missing block means no limit at all and not
  // some default one.
  EXPECT_FALSE(m.interstitialCapped());
  m.show(AdType::Interstitial);
  EXPECT_TRUE(m.isShowing());
}

}  // namespace
}  // namespace sdk::ads
