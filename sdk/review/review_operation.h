#pragma once
// An asynchronous operation of the review service. It is done once the service has answered;
// then error() holds the outcome (NoError on success). Routines wait on it with co_await.
#include "sdk/review/review_error_code.h"

namespace sdk::review {

class ReviewOperation {
 public:
  virtual ~ReviewOperation() = default;
  ReviewOperation() = default;
  ReviewOperation(const ReviewOperation&) = delete;
  ReviewOperation& operator=(const ReviewOperation&) = delete;

  [[nodiscard]] bool isDone() const { return done_; }
  // Meaningful once done; NoError before.
  [[nodiscard]] ReviewErrorCode error() const { return error_; }
  [[nodiscard]] int errorCode() const { return toInt(error_); }

 protected:
  friend class ReviewService;
  virtual void complete(ReviewErrorCode error) {
    error_ = error;
    done_ = true;
  }

 private:
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
};

}  // namespace sdk::review
