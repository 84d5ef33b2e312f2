/*
 * Runs the simulated review service from one function-static object. Request and launch calls
 * settle their outcome at once and hand it to enqueue(), which completes the operation there or
 * parks it until enough update() calls have passed. A script entry must be added before the call
 * it is meant for, and a changed delay does not touch operations already waiting.
 */
#include "sdk/review/review_service.h"

#include <algorithm>

namespace sdk::review {
namespace {

ReviewErrorCode takeNext(std::deque<ReviewErrorCode>& script) {
  if (script.empty()) return ReviewErrorCode::NoError;
  const ReviewErrorCode c = script.front();
  script.pop_front();
  return c;
}

}  // namespace

ReviewService& ReviewService::instance() {
  static ReviewService service;
  return service;
}

std::shared_ptr<RequestReviewInfoOperation> ReviewService::requestReviewInfo() {
  ++requests_;
  auto op = std::make_shared<RequestReviewInfoOperation>();
  const ReviewErrorCode outcome = takeNext(requestScript_);
  if (outcome == ReviewErrorCode::NoError) op->pending_ = std::make_shared<const ReviewInfo>(++lastInfoId_);
  enqueue(op, outcome);
  return op;
}

std::shared_ptr<LaunchReviewFlowOperation> ReviewService::launchReviewFlow(
    const std::shared_ptr<const ReviewInfo>& info) {
  ++launches_;
  auto op = std::make_shared<LaunchReviewFlowOperation>();
  ReviewErrorCode outcome = takeNext(launchScript_);
  // The scripted outcome is already taken here, so a rejected launch uses one up too. The insert
  // marks the info as used even when the script makes the launch fail.
  if (!info || !usedInfos_.insert(info->id()).second) outcome = ReviewErrorCode::InvalidRequest;
  if (outcome == ReviewErrorCode::NoError) dialog_ = RatingDialog{true, 0};
  enqueue(op, outcome);
  return op;
}

void ReviewService::enqueue(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode outcome) {
  if (ticks_ <= 0) {
    operation->complete(outcome);
    return;
  }
  pending_.push_back({std::move(operation), outcome, ticks_});
}

void ReviewService::update() {
  // Completed operations are taken out before they complete, so nothing here is walked twice.
  std::vector<Pending> due;
  for (auto& p : pending_) --p.ticksLeft;
  // The partition keeps order, so operations due in the same tick complete in the order they were
  // made: ticks left of 1, 3, 1 become 0, 2, 0, and the first and third complete.
  auto split =
      std::stable_partition(pending_.begin(), pending_.end(), [](const Pending& p) { return p.ticksLeft > 0; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.operation->complete(p.outcome);
}

void ReviewService::scriptRequest(ReviewErrorCode outcome) {
  requestScript_.push_back(outcome);
}
void ReviewService::scriptLaunch(ReviewErrorCode outcome) {
  launchScript_.push_back(outcome);
}
void ReviewService::setCompletionTicks(int ticks) {
  ticks_ = std::max(0, ticks);
}

void ReviewService::closeDialog(int stars) {
  if (!dialog_.visible) return;
  dialog_.visible = false;
  dialog_.stars = std::clamp(stars, 0, 5);
}

// The delay also returns to 0 and info ids restart at 1; dropped operations never become done.
void ReviewService::reset() {
  *this = ReviewService{};
}

}  // namespace sdk::review
