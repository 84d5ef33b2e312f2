/*
 * Forwards both client calls to the one process-wide ReviewService, so a client keeps no state and
 * all clients share the same scripts, used infos and dialog.
 */
#include "sdk/review/review_client.h"

#include "sdk/review/review_service.h"

namespace sdk::review {

std::shared_ptr<ReviewClient> ReviewClient::create() {
  return std::make_shared<ReviewClient>();
}

std::shared_ptr<RequestReviewInfoOperation> ReviewClient::requestReviewInfo() {
  return ReviewService::instance().requestReviewInfo();
}

std::shared_ptr<LaunchReviewFlowOperation> ReviewClient::launchReviewFlow(
    const std::shared_ptr<const ReviewInfo>& info) {
  return ReviewService::instance().launchReviewFlow(info);
}

}  // namespace sdk::review
