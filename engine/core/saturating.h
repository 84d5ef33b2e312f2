#pragma once
// Counters the player keeps (coins, the reward tallies) are 32-bit signed values in their files.
// Every addition to one goes through saturatingAdd: past the limit the value stays at the limit
// instead of wrapping round to a large negative balance that would then be saved with a valid
// digest.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// value + delta, held within the 32-bit signed range. The delta is 64-bit so that any 32-bit amount,
// the smallest included, can be added or taken away without overflowing on the way.
[[nodiscard]] constexpr std::int32_t saturatingAdd(std::int32_t value, std::int64_t delta) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // Clamp the delta first: value + delta can then never leave the 64-bit range.
  const std::int64_t d = std::clamp(delta, lo - hi, hi - lo);
  return static_cast<std::int32_t>(std::clamp(static_cast<std::int64_t>(value) + d, lo, hi));
}

}  // namespace engine
