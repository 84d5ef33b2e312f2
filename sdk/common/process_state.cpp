/*
 * Calls each part's own reset in turn; the reward clock loses any fixed time.
 */
#include "sdk/common/process_state.h"

#include "sdk/ads/settings.h"
#include "sdk/review/review_service.h"
#include "sdk/rewards/clock.h"

namespace sdk {

void resetProcessState() {
  ads::Settings::reset();
  review::ReviewService::instance().reset();
  rewards::Clock::useSystemClock();
}

}  // namespace sdk
