/*
 * Joins text and number, as in "No ad available for this request (code 502)".
 */
#include "sdk/ads/error_code.h"

#include <fmt/format.h>

namespace sdk::ads {

std::string ErrorCode::toString() const {
  return fmt::format("{} (code {})", message_, value_);
}

}  // namespace sdk::ads
