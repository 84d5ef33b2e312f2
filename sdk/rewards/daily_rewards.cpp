/*
 * Works out from the stored claim time and day which prize is next and how long it must wait, and
 * pays it through onClaimPrize. syncWithClock() only sets the day and the time left; the base
 * class's checkCountdown(), run after it and after each counted frame, turns a finished countdown
 * into a claimable prize.
 */
#include "sdk/rewards/daily_rewards.h"

#include <algorithm>

#include "engine/app/preferences.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "sdk/rewards/stored_claim_time.h"

namespace sdk::rewards {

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

std::string DailyRewards::setUpError() const {
  // dayAfter() takes a remainder by the prize count, so an empty list must stop initialisation
  // before syncWithClock() runs.
  if (rewards.empty()) return "The daily rewards have no prizes";
  if (dayLengthSeconds <= 0) return "A reward day must be longer than zero";
  if (storageKey.empty()) return "The daily rewards need a storage key";
  return {};
}

void DailyRewards::update() {
  tick();
}

void DailyRewards::onApplicationFocus(bool focused) {
  if (!focused || !initialized_) return;
  resyncAfterBackground();
}

void DailyRewards::syncWithClock() {
  const std::int64_t at = now();
  const auto last = StoredClaimTime::read(claimKey(), at);
  // The clamp covers a list shortened since the last claim: stored day 9 of 7 becomes 7, and
  // dayAfter(7) is 1.
  lastDay_ = std::clamp(engine::Preferences::getInt(dayKey(), 0), 0, dayCount());
  // Cleared so that the caller's checkCountdown() judges the new time left; it returns early while
  // a prize is claimable.
  claimable_ = false;
  if (!last) {
    lastDay_ = 0;
    availableDay_ = 1;
    timeLeft_ = 0.0;
    return;
  }
  const auto elapsed = at - *last;
  const bool missed = elapsed >= 2 * static_cast<std::int64_t>(dayLengthSeconds);
  // With 86400-second days and day 3 claimed last, 100000 seconds elapsed offer day 4 with -13600
  // left; 172800 count as missed and, with resetWhenMissed on, offer day 1.
  availableDay_ = missed && resetWhenMissed ? 1 : dayAfter(lastDay_);
  timeLeft_ = static_cast<double>(dayLengthSeconds - elapsed);
}

void DailyRewards::claimPrize() {
  if (!initialized_ || !claimable_) {
    engine::log::info("No daily reward to claim yet");
    return;
  }
  const int day = availableDay_;
  const std::int64_t claimedAt = now();
  // The state moves on before the handlers run, so a handler that calls claimPrize() again finds
  // nothing to claim.
  lastDay_ = day;
  availableDay_ = dayAfter(day);
  claimable_ = false;
  timeLeft_ = static_cast<double>(dayLengthSeconds);
  // As with the timed reward: the prize is paid (and saved by the handlers) before the claim
  // reaches the disk, so a kill in between leaves the day still offered, never a used-up day
  // without its prize.
  onClaimPrize.invoke(day);
  engine::Preferences::setInt(dayKey(), day);
  StoredClaimTime::write(claimKey(), claimedAt);  // saves both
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
