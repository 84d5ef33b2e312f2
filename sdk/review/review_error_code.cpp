/*
 * Turns a review error code into fixed English text. The texts are literals, so the returned view
 * stays valid for the whole run.
 */
#include "sdk/review/review_error_code.h"

namespace sdk::review {

std::string_view errorText(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "No error";
    case ReviewErrorCode::ServiceUnavailable: return "The review service is not available on this device";
    case ReviewErrorCode::StoreNotInstalled: return "The store app is not installed";
    case ReviewErrorCode::InvalidRequest: return "The review request is not valid";
    case ReviewErrorCode::NetworkError: return "A network error stopped the review request";
    case ReviewErrorCode::InternalError: return "Internal error of the review service";
  }
  // Reached only by a number cast to the enum without a listed value, such as 7.
  return "Unknown review error";
}

}  // namespace sdk::review
