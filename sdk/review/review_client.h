#pragma once
// A client of the store's in-app review service, made once and kept by its user:
//
//   auto client = sdk::review::ReviewClient::create();
//   auto request = client->requestReviewInfo();
//   co_await request;                                   // inside an engine routine
//   if (request->errorCode() == 0) {
//     auto launch = client->launchReviewFlow(request->result());
//     co_await launch;
//   }
#include <memory>

#include "sdk/review/launch_review_flow_operation.h"
#include "sdk/review/request_review_info_operation.h"
#include "sdk/review/review_info.h"

namespace sdk::review {

class ReviewClient {
 public:
  [[nodiscard]] static std::shared_ptr<ReviewClient> create();

  [[nodiscard]] std::shared_ptr<RequestReviewInfoOperation> requestReviewInfo();
  [[nodiscard]] std::shared_ptr<LaunchReviewFlowOperation> launchReviewFlow(
      const std::shared_ptr<const ReviewInfo>& info);
};

}  // namespace sdk::review
