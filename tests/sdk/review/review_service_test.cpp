/*
 * Exercises the review client against a scriptable service: a request operation yields a review
 * info, and a launch operation spends it to show the dialog. The service takes each outcome from
 * the errors scripted for that kind of operation, or success when none is left, and completes
 * operations at once or after a set number of updates. Every test works on the same service
 * instance, so scripts, counts and tick settings last until the fixture resets them.
 */
#include "sdk/review/review_service.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "sdk/review/review_client.h"

namespace sdk::review {
namespace {

// Routines wait on these with co_await.
static_assert(engine::Operation<RequestReviewInfoOperation>);
static_assert(engine::Operation<LaunchReviewFlowOperation>);

class ReviewTest : public ::testing::Test {
 protected:
  // Resetting before as well as after a test keeps its counts and scripts independent of whatever
  // used the shared instance earlier in the process.
  void SetUp() override { service().reset(); }
  void TearDown() override { service().reset(); }
  static ReviewService& service() { return ReviewService::instance(); }
  std::shared_ptr<ReviewClient> client_ = ReviewClient::create();
};

TEST_F(ReviewTest, RequestThenLaunchSucceedsAndShowsTheDialog) {
  auto request = client_->requestReviewInfo();
  ASSERT_TRUE(request->isDone()) << "no ticks configured: done at once";
  EXPECT_EQ(request->errorCode(), 0);
  ASSERT_TRUE(request->result());

  auto launch = client_->launchReviewFlow(request->result());
  ASSERT_TRUE(launch->isDone());
  EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
  EXPECT_TRUE(service().dialog().visible);
  service().closeDialog(4);
  EXPECT_FALSE(service().dialog().visible);
  EXPECT_EQ(service().dialog().stars, 4);
  EXPECT_EQ(service().requestCount(), 1);
  EXPECT_EQ(service().launchCount(), 1);
}

TEST_F(ReviewTest, ScriptedErrorsAreUsedInOrderPerKind) {
  service().scriptRequest(ReviewErrorCode::NetworkError);
  service().scriptRequest(ReviewErrorCode::ServiceUnavailable);
  service().scriptLaunch(ReviewErrorCode::StoreNotInstalled);

  // Request errors are used first in, first out. With both spent, the third request succeeds, and
  // the scripted launch error is still waiting, since requests do not consume it.
  auto first = client_->requestReviewInfo();
  EXPECT_EQ(first->error(), ReviewErrorCode::NetworkError);
  EXPECT_FALSE(first->result()) << "no review info after an error";
  EXPECT_EQ(client_->requestReviewInfo()->error(), ReviewErrorCode::ServiceUnavailable);
  auto third = client_->requestReviewInfo();
  ASSERT_EQ(third->error(), ReviewErrorCode::NoError);

  auto launch = client_->launchReviewFlow(third->result());
  EXPECT_EQ(launch->errorCode(), 2);
  EXPECT_FALSE(service().dialog().visible) << "a failed launch shows no dialog";
  // The one scripted launch error is spent, so a launch with a newly requested info succeeds
  // again.
  EXPECT_EQ(client_->launchReviewFlow(client_->requestReviewInfo()->result())->error(), ReviewErrorCode::NoError);
}

TEST_F(ReviewTest, OperationsCompleteAfterTheConfiguredTicks) {
  service().setCompletionTicks(3);
  service().scriptRequest(ReviewErrorCode::InternalError);
  // The scripted error goes to the request made first; the second succeeds, though both wait for
  // the same three updates.
  auto failing = client_->requestReviewInfo();
  auto request = client_->requestReviewInfo();
  service().update();
  service().update();
  EXPECT_FALSE(request->isDone());
  EXPECT_FALSE(request->result()) << "the info is handed out only when done";
  EXPECT_EQ(service().pendingOperations(), 2U);
  // The third update finishes both operations together, which takes the pending count from 2 to 0.
  service().update();
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->result());
  ASSERT_TRUE(failing->isDone());
  EXPECT_EQ(failing->error(), ReviewErrorCode::InternalError);
  EXPECT_EQ(service().pendingOperations(), 0U);
}

// A review info is good for one launch: a second launch with it, or one without any, is refused
// even when success was scripted, so a caller that forgets to request again learns of it.
TEST_F(ReviewTest, ReviewInfoIsGoodForOneLaunch) {
  auto info = client_->requestReviewInfo()->result();
  EXPECT_EQ(client_->launchReviewFlow(info)->error(), ReviewErrorCode::NoError);
  service().scriptLaunch(ReviewErrorCode::NoError);
  EXPECT_EQ(client_->launchReviewFlow(info)->error(), ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(client_->launchReviewFlow(nullptr)->error(), ReviewErrorCode::InvalidRequest);
}

TEST_F(ReviewTest, EveryErrorCodeHasItsOwnText) {
  const ReviewErrorCode codes[] = {ReviewErrorCode::NoError,           ReviewErrorCode::ServiceUnavailable,
                                   ReviewErrorCode::StoreNotInstalled, ReviewErrorCode::InvalidRequest,
                                   ReviewErrorCode::NetworkError,      ReviewErrorCode::InternalError};
  std::set<std::string> texts;
  // The set drops duplicates, so two codes sharing a text would leave it smaller than the array.
  for (auto c : codes) texts.insert(std::string(errorText(c)));
  EXPECT_EQ(texts.size(), std::size(codes));
  EXPECT_EQ(toInt(ReviewErrorCode::NoError), 0);
}

}  // namespace
}  // namespace sdk::review
