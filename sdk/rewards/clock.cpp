/*
 * Serves the time from one optional value: while it is set it is the time, otherwise the system
 * clock is read.
 */
#include "sdk/rewards/clock.h"

#include <chrono>
#include <optional>

namespace sdk::rewards {
namespace {
std::optional<std::int64_t>& fixedNow() {
  static std::optional<std::int64_t> value;
  return value;
}
std::int64_t systemNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::int64_t Clock::now() {
  return fixedNow().value_or(systemNow());
}
void Clock::set(std::int64_t seconds) {
  fixedNow() = seconds;
}
void Clock::advance(std::int64_t seconds) {
  // Reading now() first covers both cases: fixed at 1000, advancing by 3600 gives 4600.
  fixedNow() = now() + seconds;
}
void Clock::useSystemClock() {
  fixedNow().reset();
}
bool Clock::isFixed() {
  return fixedNow().has_value();
}

}  // namespace sdk::rewards
