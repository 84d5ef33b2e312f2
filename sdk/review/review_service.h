#pragma once
// The store's in-app review service as this process sees it (simulated): it answers the clients'
// requests and launches, and holds the rating dialog's state for the window.
//
// Rules:
// - Each request and launch takes its outcome when it is made: the next scripted outcome of its
//   kind (first in, first out), or success when nothing is scripted.
// - An operation is done after the configured number of update() ticks; with 0 (the default) it
//   is done when it is returned, so nothing needs to tick the service.
// - A review info is good for one launch; a launch without one, or with a used one, fails with
//   InvalidRequest whatever is scripted.
// - A successful launch shows the rating dialog; the window closes it with closeDialog().
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "sdk/review/launch_review_flow_operation.h"
#include "sdk/review/rating_dialog.h"
#include "sdk/review/request_review_info_operation.h"
#include "sdk/review/review_error_code.h"

namespace sdk::review {

class ReviewService {
 public:
  static ReviewService& instance();

  std::shared_ptr<RequestReviewInfoOperation> requestReviewInfo();
  std::shared_ptr<LaunchReviewFlowOperation> launchReviewFlow(const std::shared_ptr<const ReviewInfo>& info);

  void update();

  void scriptRequest(ReviewErrorCode outcome);
  void scriptLaunch(ReviewErrorCode outcome);
  void setCompletionTicks(int ticks);
  [[nodiscard]] int completionTicks() const { return ticks_; }

  [[nodiscard]] const RatingDialog& dialog() const { return dialog_; }
  // The player closed the dialog with 1..5 stars, or 0 for "not now".
  void closeDialog(int stars);

  [[nodiscard]] int requestCount() const { return requests_; }
  [[nodiscard]] int launchCount() const { return launches_; }
  [[nodiscard]] std::size_t pendingOperations() const { return pending_.size(); }

  // Forgets scripts, counters, pending operations and the dialog (for tests).
  void reset();

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    ReviewErrorCode outcome;
    int ticksLeft;
  };
  void enqueue(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode outcome);

  std::deque<ReviewErrorCode> requestScript_;
  std::deque<ReviewErrorCode> launchScript_;
  std::vector<Pending> pending_;
  std::set<std::uint64_t> usedInfos_;
  RatingDialog dialog_;
  int ticks_ = 0;
  int requests_ = 0;
  int launches_ = 0;
  std::uint64_t lastInfoId_ = 0;
};

}  // namespace sdk::review
