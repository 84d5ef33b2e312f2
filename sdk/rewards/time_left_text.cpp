/*
 * Splits one rounded count of whole seconds into clock fields, so they always agree.
 */
#include "sdk/rewards/time_left_text.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace sdk::rewards {

std::string timeLeftText(double seconds) {
  // Negative and NaN input also fail the comparison and become 0.
  const auto total = seconds > 0.0 ? static_cast<std::int64_t>(std::ceil(seconds)) : std::int64_t{0};
  const std::int64_t days = total / 86400;
  // 183845 leaves 11045 after two days, hence 3 hours.
  const std::int64_t hours = total % 86400 / 3600;
  const std::int64_t minutes = total % 3600 / 60;
  const std::int64_t secs = total % 60;
  if (days > 0) return fmt::format("{}d {:02}:{:02}:{:02}", days, hours, minutes, secs);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

}  // namespace sdk::rewards
