#include "sdk/rewards/timed_rewards.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "sdk/rewards/stored_claim_time.h"

namespace sdk::rewards {

void TimedRewards::fields(engine::Fields& f) {
  f("rewards", rewards);
  f("countdownSeconds", countdownSeconds);
  f("storageKey", storageKey);
  f("initializeError", initializeError);
  f.state("initialized", initialized_);
  f.state("claimable", claimable_);
  f.state("timeLeft", timeLeft_);
  f.method("ResetTime", [this] { reset(); });
}

std::string TimedRewards::setUpError() const {
  if (rewards.empty()) return "The timed rewards have no prizes";
  if (countdownSeconds <= 0) return "The timed reward countdown must be longer than zero";
  if (storageKey.empty()) return "The timed reward needs a storage key";
  return {};
}

void TimedRewards::onApplicationFocus(bool focused) {
  // No frames ran in the background, so the ticks missed that time: the clock has it.
  if (!focused || !initialized_ || claimable_) return;
  resyncAfterBackground();
}

void TimedRewards::syncWithClock() {
  const std::int64_t at = now();
  const auto last = StoredClaimTime::read(storageKey, at);
  timeLeft_ = last ? static_cast<double>(*last + countdownSeconds - at) : 0.0;
}

void TimedRewards::claimReward(int index) {
  if (index < 0 || index >= rewardCount()) {
    engine::log::error("Timed reward {} claimed, but the prize list holds {} entries", index, rewardCount());
    return;
  }
  const std::int64_t claimedAt = now();
  timeLeft_ = static_cast<double>(countdownSeconds);
  claimable_ = false;
  // The prize is paid (and saved by the handlers) before the claim time reaches the disk: a kill
  // in between leaves the spin still offered, never a used-up spin without its prize.
  claimKept_ = true;
  onClaimPrize.invoke(index);
  if (!claimKept_) {
    engine::log::warning("Timed reward {} was not saved: its claim time is not stored, the next start offers it again",
                         index);
    return;
  }
  StoredClaimTime::write(storageKey, claimedAt);
}

void TimedRewards::reset() {
  StoredClaimTime::forget(storageKey);
  timeLeft_ = 0.0;
  claimable_ = true;
  onCanClaim.invoke();
}

const RewardEntry& TimedRewards::reward(int index) const {
  static const RewardEntry none{};
  if (index < 0 || index >= rewardCount()) {
    engine::log::error("Timed reward {} is not in the prize list ({} entries)", index, rewardCount());
    return none;
  }
  return rewards[static_cast<std::size_t>(index)];
}

DRIVETIME_REGISTER_COMPONENT(TimedRewards)

}  // namespace sdk::rewards
