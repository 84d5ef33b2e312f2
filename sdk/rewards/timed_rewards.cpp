#include "sdk/rewards/timed_rewards.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "sdk/rewards/clock.h"
#include "sdk/rewards/instance_list.h"
#include "sdk/rewards/stored_claim_time.h"
#include "sdk/rewards/time_left_text.h"

namespace sdk::rewards {

using Instances = InstanceList<TimedRewards>;

TimedRewards::~TimedRewards() { Instances::remove(this); }

TimedRewards* TimedRewards::instance(std::size_t index) { return Instances::at(index); }
const std::vector<TimedRewards*>& TimedRewards::instances() { return Instances::all(); }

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

void TimedRewards::awake() { Instances::add(this); }
void TimedRewards::onDestroy() { Instances::remove(this); }

void TimedRewards::start() {
  std::string error = initializeError;
  if (error.empty() && rewards.empty()) error = "The timed rewards have no prizes";
  if (error.empty() && countdownSeconds <= 0) error = "The timed reward countdown must be longer than zero";
  if (error.empty() && storageKey.empty()) error = "The timed reward needs a storage key";
  if (!error.empty()) {
    onInitialize.invoke(true, error);
    return;
  }
  syncWithClock();
  initialized_ = true;
  onInitialize.invoke(false, std::string());
  checkCountdown();
}

void TimedRewards::onApplicationFocus(bool focused) {
  // No frames ran in the background, so the ticks missed that time: the clock has it.
  if (!focused || !initialized_ || claimable_) return;
  syncWithClock();
  checkCountdown();
}

void TimedRewards::syncWithClock() {
  const auto now = Clock::now();
  const auto last = StoredClaimTime::read(storageKey, now);
  timeLeft_ = last ? static_cast<double>(*last + countdownSeconds - now) : 0.0;
}

void TimedRewards::checkCountdown() {
  if (claimable_ || timeLeft_ > 0.0) return;
  timeLeft_ = 0.0;
  claimable_ = true;
  onCanClaim.invoke();
}

void TimedRewards::tick() {
  if (!initialized_ || claimable_) return;
  timeLeft_ -= static_cast<double>(engine::Time::unscaledDeltaTime());
  checkCountdown();
}

void TimedRewards::claimReward(int index) {
  if (index < 0 || index >= rewardCount()) {
    engine::log::error("Timed reward {} claimed, but the prize list holds {} entries", index, rewardCount());
    return;
  }
  const std::int64_t claimedAt = Clock::now();
  timeLeft_ = static_cast<double>(countdownSeconds);
  claimable_ = false;
  // The prize is paid (and saved by the handlers) before the claim time reaches the disk: a kill
  // in between leaves the spin still offered, never a used-up spin without its prize.
  onClaimPrize.invoke(index);
  StoredClaimTime::write(storageKey, claimedAt);
}

void TimedRewards::reset() {
  StoredClaimTime::forget(storageKey);
  timeLeft_ = 0.0;
  claimable_ = true;
  onCanClaim.invoke();
}

std::string TimedRewards::timeLeftText() const { return sdk::rewards::timeLeftText(timeLeft_); }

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
