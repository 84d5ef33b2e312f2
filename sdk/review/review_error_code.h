#pragma once
// Error codes of the store's in-app review service. 0 means no error; every other value is a
// reason the service could not do what was asked.
#include <string_view>

namespace sdk::review {

enum class ReviewErrorCode : int {
  NoError = 0,
  ServiceUnavailable = 1,  // the store's review service cannot be reached on this device
  StoreNotInstalled = 2,   // no store app to show the dialog
  InvalidRequest = 3,      // launched without a review info, or with one already used
  NetworkError = 4,
  InternalError = 100,
};

[[nodiscard]] std::string_view errorText(ReviewErrorCode code);
[[nodiscard]] constexpr int toInt(ReviewErrorCode code) {
  return static_cast<int>(code);
}

}  // namespace sdk::review
