#pragma once
// The wall clock of the reward services, in whole seconds since the Unix epoch (64-bit, so stored
// claim times survive 2038). It reads the system clock unless a test or a demo has fixed it; a fixed
// clock moves only when told, so tests can jump hours ahead without waiting.
//
// Rule: the services never trust this clock to run forwards. A clock that reads earlier than a
// stored claim time restarts that countdown from now instead of handing out anything.
#include <cstdint>

namespace sdk::rewards {

class Clock {
 public:
  [[nodiscard]] static std::int64_t now();
  // Fixes the clock at `seconds` since the epoch.
  static void set(std::int64_t seconds);
  // Moves a fixed clock (a system clock is fixed at its current reading first).
  static void advance(std::int64_t seconds);
  // Back to the system clock.
  static void useSystemClock();
  [[nodiscard]] static bool isFixed();
};

}  // namespace sdk::rewards
