#include "sdk/rewards/daily_rewards.h"

#include <algorithm>

#include "engine/app/preferences.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "sdk/rewards/clock.h"
#include "sdk/rewards/instance_list.h"
#include "sdk/rewards/stored_claim_time.h"
#include "sdk/rewards/time_left_text.h"

namespace sdk::rewards {

using Instances = InstanceList<DailyRewards>;

DailyRewards::~DailyRewards() { Instances::remove(this); }

DailyRewards* DailyRewards::instance(std::size_t index) { return Instances::at(index); }
const std::vector<DailyRewards*>& DailyRewards::instances() { return Instances::all(); }

void DailyRewards::fields(engine::Fields& f) {
  f("rewards", rewards);
  f("dayLengthSeconds", dayLengthSeconds);
  f("resetWhenMissed", resetWhenMissed);
  f("storageKey", storageKey);
  f("initializeError", initializeError);
  f.state("initialized", initialized_);
  f.state("claimable", claimable_);
  f.state("availableDay", availableDay_);
  f.state("lastClaimedDay", lastDay_);
  f.state("timeLeft", timeLeft_);
  f.method("ClaimPrize", [this] { claimPrize(); });
}

void DailyRewards::awake() { Instances::add(this); }
void DailyRewards::onDestroy() { Instances::remove(this); }

void DailyRewards::start() {
  std::string error = initializeError;
  if (error.empty() && rewards.empty()) error = "The daily rewards have no prizes";
  if (error.empty() && dayLengthSeconds <= 0) error = "A reward day must be longer than zero";
  if (error.empty() && storageKey.empty()) error = "The daily rewards need a storage key";
  if (!error.empty()) {
    onInitialize.invoke(true, error);
    return;
  }
  syncWithClock();
  initialized_ = true;
  onInitialize.invoke(false, std::string());
  checkCountdown();
}

void DailyRewards::update() { tick(); }

void DailyRewards::onApplicationFocus(bool focused) {
  if (!focused || !initialized_) return;
  syncWithClock();
  checkCountdown();
}

void DailyRewards::syncWithClock() {
  const auto now = Clock::now();
  const auto last = StoredClaimTime::read(claimKey(), now);
  lastDay_ = std::clamp(engine::Preferences::getInt(dayKey(), 0), 0, dayCount());
  claimable_ = false;
  if (!last) {
    lastDay_ = 0;
    availableDay_ = 1;
    timeLeft_ = 0.0;
    return;
  }
  const auto elapsed = now - *last;
  const bool missed = elapsed >= 2 * static_cast<std::int64_t>(dayLengthSeconds);
  availableDay_ = missed && resetWhenMissed ? 1 : dayAfter(lastDay_);
  timeLeft_ = static_cast<double>(dayLengthSeconds - elapsed);
}

void DailyRewards::checkCountdown() {
  if (claimable_ || timeLeft_ > 0.0) return;
  timeLeft_ = 0.0;
  claimable_ = true;
  onCanClaim.invoke();
}

void DailyRewards::tick() {
  if (!initialized_ || claimable_) return;
  timeLeft_ -= static_cast<double>(engine::Time::unscaledDeltaTime());
  checkCountdown();
}

void DailyRewards::claimPrize() {
  if (!initialized_ || !claimable_) {
    engine::log::info("No daily reward to claim yet");
    return;
  }
  const int day = availableDay_;
  engine::Preferences::setInt(dayKey(), day);
  StoredClaimTime::write(claimKey(), Clock::now());  // saves both
  lastDay_ = day;
  availableDay_ = dayAfter(day);
  claimable_ = false;
  timeLeft_ = static_cast<double>(dayLengthSeconds);
  onClaimPrize.invoke(day);
}

void DailyRewards::reset() {
  engine::Preferences::deleteKey(dayKey());
  StoredClaimTime::forget(claimKey());  // saves both
  lastDay_ = 0;
  availableDay_ = 1;
  timeLeft_ = 0.0;
  claimable_ = true;
  onCanClaim.invoke();
}

std::string DailyRewards::timeLeftText() const { return sdk::rewards::timeLeftText(timeLeft_); }

const RewardEntry& DailyRewards::rewardForDay(int day) const {
  static const RewardEntry none{};
  if (day < 1 || day > dayCount()) {
    engine::log::error("Daily reward day {} is not in the prize list ({} days)", day, dayCount());
    return none;
  }
  return rewards[static_cast<std::size_t>(day - 1)];
}

DRIVETIME_REGISTER_COMPONENT(DailyRewards)

}  // namespace sdk::rewards
