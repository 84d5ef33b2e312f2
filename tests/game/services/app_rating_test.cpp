/*
 * Checks the in-app review flow of AppRating against a scripted ReviewService. The component asks
 * for review info at scene start, a press on RateGame launches the review with it, and a failed
 * forced request or launch falls back to the store page. Outcomes must be scripted before
 * startScene when they concern the start request, because that request is made inside it. Results
 * are read from the service's counters, the recorded opener calls and the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/services/app_rating.h"
#include "sdk/review/review.h"
#include "support/game_test.h"

namespace services_test {
namespace {

using sdk::review::ReviewErrorCode;
using sdk::review::ReviewService;

// Ends in the identifier that SetUp gives the application; the two must change together.
constexpr const char* kStoreLink = "https://store.example.com/apps/details?id=com.drivetime.game";

// A menu scene with the rate object from its prefab; the links the game asks to open are recorded
// as the argument vectors the system's opener would get.
class AppRatingTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Application::setIdentifier("com.drivetime.game");
    // Nothing is really opened: the call is recorded and reported as a success. The lambda holds
    // this, so it must not run once the fixture is gone.
    engine::Application::setUrlOpener([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
  }

  // Loads the scene and runs its first frame, in which the request at scene start is made.
  AppRating& startScene(const std::string& prefixOverride = {}) {
    // With an empty prefix the prefab's own store link stays in force. Otherwise the prefix is
    // pasted into the JSON text unescaped, so it must hold no quotes or backslashes.
    std::string overrides;
    if (!prefixOverride.empty()) {
      overrides = R"(, "overrides": {"appRating": {"components": {"AppRating": {"storeLinkPrefix": ")" +
                  prefixOverride + R"("}}}})";
    }
    loadSceneText(R"({"objects": [{"prefab": "services/app_rating.json", "id": "rate")" + overrides + "}]}",
                  "MainMenu");
    frames(1);
    auto* rating = engine::GameObject::findObjectOfType<AppRating>();
    EXPECT_NE(rating, nullptr);
    return *rating;
  }
  [[nodiscard]] static const ReviewService& service() { return ReviewService::instance(); }
  // The link is one argument of its own, so the comparison also proves that it was neither split
  // nor joined to the command.
  [[nodiscard]] static std::vector<std::string> argvFor(const std::string& link) { return {"xdg-open", link}; }

  std::vector<std::vector<std::string>> opened;
};

TEST_F(AppRatingTest, APressAfterASuccessfulStartRequestLaunchesAtOnceAndUsesTheInfoUp) {
  AppRating& rating = startScene();
  EXPECT_TRUE(rating.hasReviewClient());
  EXPECT_TRUE(rating.hasReviewInfo());
  EXPECT_EQ(service().requestCount(), 1);

  rating.RateGame();
  // No frame runs between press and check, so the launch has to happen within RateGame itself.
  EXPECT_EQ(service().launchCount(), 1);
  EXPECT_EQ(service().requestCount(), 1);  // no new request
  EXPECT_FALSE(rating.hasReviewInfo());
  EXPECT_TRUE(service().dialog().visible);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AppRatingTest, EveryLaterPressRequestsAFreshInfoFirst) {
  AppRating& rating = startScene();
  rating.RateGame();
  ReviewService::instance().closeDialog(5);
  rating.RateGame();
  // One request comes from the scene start and one from the second press; the first press used the
  // info already held.
  EXPECT_EQ(service().requestCount(), 2);
  EXPECT_EQ(service().launchCount(), 2);
  EXPECT_FALSE(rating.hasReviewInfo());
  EXPECT_TRUE(opened.empty());
}

TEST_F(AppRatingTest, AFailedStartRequestIsSilentUntilAPressWhoseFailedRequestOpensTheStorePageOnce) {
  // The outcomes are used up in order: the first goes to the request at scene start, the second to
  // the one the press forces.
  ReviewService::instance().scriptRequest(ReviewErrorCode::ServiceUnavailable);
  ReviewService::instance().scriptRequest(ReviewErrorCode::NetworkError);
  AppRating& rating = startScene();
  // Extra frames give a retry or a late message the chance to appear. The request count of 2 after
  // the press shows that there was no retry.
  frames(5);
  EXPECT_FALSE(rating.hasReviewInfo());
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.lines().empty());

  rating.RateGame();
  frames(1);
  EXPECT_EQ(service().requestCount(), 2);
  EXPECT_EQ(service().launchCount(), 0);
  // Comparing the whole list checks the link and that it was opened exactly once.
  EXPECT_EQ(opened, std::vector<std::vector<std::string>>{argvFor(kStoreLink)});
}

TEST_F(AppRatingTest, AFailedStartRequestThenASuccessfulForcedOneLaunches) {
  // Only the start request is scripted to fail; the forced one gets the service's default, a
  // success.
  ReviewService::instance().scriptRequest(ReviewErrorCode::ServiceUnavailable);
  AppRating& rating = startScene();
  rating.RateGame();
  EXPECT_EQ(service().requestCount(), 2);
  EXPECT_EQ(service().launchCount(), 1);
  EXPECT_TRUE(opened.empty());
}

TEST_F(AppRatingTest, AFailedLaunchOpensTheStorePage) {
  ReviewService::instance().scriptLaunch(ReviewErrorCode::InternalError);
  AppRating& rating = startScene();
  rating.RateGame();
  EXPECT_EQ(service().launchCount(), 1);
  // The info is spent by the attempt, even though the launch failed.
  EXPECT_FALSE(rating.hasReviewInfo());
  EXPECT_EQ(opened, std::vector<std::vector<std::string>>{argvFor(kStoreLink)});
}

TEST_F(AppRatingTest, APressWhileTheStartRequestWaitsReplacesItWithAForcedRequest) {
  // With three ticks to completion the start request is still pending after startScene's single
  // frame, which the next assertion confirms before the press.
  ReviewService::instance().setCompletionTicks(3);
  AppRating& rating = startScene();
  ASSERT_TRUE(rating.requestRunning());

  rating.RateGame();
  // This flag follows the start routine, not the forced request: it is already false although the
  // new request has yet to complete.
  EXPECT_FALSE(rating.requestRunning());
  EXPECT_EQ(service().requestCount(), 2);
  // Ten ticks are well over the three needed, so both requests have time to finish and a second
  // launch would be counted.
  for (int i = 0; i < 10; ++i) {
    ReviewService::instance().update();
    frames(1);
  }
  // Only the forced request's info was launched: the stopped routine set none.
  EXPECT_EQ(service().launchCount(), 1);
  EXPECT_FALSE(rating.hasReviewInfo());
  EXPECT_TRUE(opened.empty());
}

TEST_F(AppRatingTest, TheRateButtonReachesTheComponentThroughItsBinding) {
  loadSceneText(R"JSON({"objects": [
    {"prefab": "services/app_rating.json", "id": "rate"},
    {"id": "button", "name": "RateButton", "components": [
      {"type": "Button", "onClick": [{"target": "#rate", "component": "AppRating", "method": "RateGame"}]}]}
  ]})JSON",
                "MainMenu");
  frames(1);
  auto* button = engine::GameObject::find("RateButton");
  ASSERT_NE(button, nullptr);
  // Goes through the button's onClick entry from the JSON, so a wrong target, component or method
  // name there fails here.
  ASSERT_TRUE(button->getComponent<engine::Button>()->click());
  EXPECT_EQ(service().launchCount(), 1);
}

TEST_F(AppRatingTest, AStoreLinkThatIsNotHttpsIsNeverOpened) {
  // The failed launch is what leads to the store page, and so to the link check.
  ReviewService::instance().scriptLaunch(ReviewErrorCode::InternalError);
  AppRating& rating = startScene("http://store.example.com/apps/");
  rating.RateGame();
  EXPECT_TRUE(opened.empty());
  // The log line carries the complete refused link, the overridden prefix followed by the
  // application identifier.
  EXPECT_EQ(log.count(std::string("[warning] ") + std::string(AppRating::kRefusedLink) +
                      "http://store.example.com/apps/com.drivetime.game"),
            1);
}

// Needs no fixture, since the check is a static function of the text alone. The scheme is matched
// without regard to case and a host must follow it, so a link with three slashes fails. A space, a
// line break or a leading dash also makes a link fail.
TEST(AppRatingLinkTest, OnlyHttpsLinksWithAHostPass) {
  struct Case {
    const char* link;
    bool ok;
  };
  const Case cases[] = {
      {"https://store.example.com/apps/com.drivetime.game", true},
      {"HTTPS://store.example.com/apps?id=com.drivetime.game", true},
      {"https://store.example.com", true},
      {"http://store.example.com/apps/com.drivetime.game", false},
      {"com.drivetime.game", false},
      {"", false},
      {"https://", false},
      {"https:///apps/com.drivetime.game", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {" https://store.example.com/", false},
      {"https://store.example.com/a b", false},
      {"https://store.example.com/\n--help", false},
      {"-https://store.example.com/", false},
  };
  // The quotes in the message make an empty link or a leading space visible in a failure.
  for (const Case& c : cases) EXPECT_EQ(AppRating::IsHttpsLink(c.link), c.ok) << '"' << c.link << '"';
}

}  // namespace
}  // namespace services_test
