#pragma once
// The review-info request: when done without error it carries the review info for one launch.
#include <memory>

#include "sdk/review/review_info.h"
#include "sdk/review/review_operation.h"

namespace sdk::review {

class RequestReviewInfoOperation final : public ReviewOperation {
 public:
  // Empty until done, and empty after an error.
  [[nodiscard]] std::shared_ptr<const ReviewInfo> result() const { return result_; }

 private:
  friend class ReviewService;
  std::shared_ptr<const ReviewInfo> result_;
  std::shared_ptr<const ReviewInfo> pending_;  // handed out on success when the operation completes

  void complete(ReviewErrorCode error) override {
    if (error == ReviewErrorCode::NoError) result_ = pending_;
    pending_.reset();
    ReviewOperation::complete(error);
  }
};

}  // namespace sdk::review
