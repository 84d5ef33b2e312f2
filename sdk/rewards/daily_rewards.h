#pragma once
// The daily-reward service: one prize per day of a streak (day 1, 2, ... up to the prize list's
// length, then day 1 again). A day becomes claimable a full day after the previous claim; a streak
// with a missed day starts again at day 1 (unless `resetWhenMissed` is off). It keeps the last
// claim time (64-bit seconds) and the last claimed day in the preference store.
//
// Rules:
// - Initialisation runs once, when the component starts: it raises onInitialize(error, text) and,
//   without an error, onCanClaim at once if a day is claimable. No stored claim means day 1 is.
// - The service ticks itself every frame on real time; returning from the background re-reads the
//   clock.
// - claimPrize() claims the claimable day and raises onClaimPrize(day) with the day counted from 1;
//   when nothing is claimable it claims nothing.
// - A stored claim time later than the clock restarts the wait from now (see Clock).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/common/event.h"
#include "sdk/rewards/reward_entry.h"

namespace sdk::rewards {

class DailyRewards : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(DailyRewards)
 public:
  static constexpr const char* kDefaultStorageKey = "DailyRewards";

  DailyRewards() = default;
  ~DailyRewards() override;
  DailyRewards(const DailyRewards&) = delete;
  DailyRewards& operator=(const DailyRewards&) = delete;

  [[nodiscard]] static DailyRewards* instance(std::size_t index = 0);
  [[nodiscard]] static const std::vector<DailyRewards*>& instances();

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;

  Event<bool, std::string> onInitialize;
  Event<> onCanClaim;
  Event<int> onClaimPrize;

  void tick();
  void claimPrize();
  // Forgets the streak: day 1 is claimable at once.
  void reset();

  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool canClaim() const { return claimable_; }
  // The day that is claimable now, or will be next, counted from 1.
  [[nodiscard]] int availableDay() const { return availableDay_; }
  // The day claimed last, 0 when the streak is fresh.
  [[nodiscard]] int lastClaimedDay() const { return lastDay_; }
  [[nodiscard]] std::chrono::duration<double> timeLeft() const { return std::chrono::duration<double>(timeLeft_); }
  [[nodiscard]] std::string timeLeftText() const;
  // The prize of `day` (counted from 1); a day outside the list is a scene error, logged, and reads
  // as an empty entry.
  [[nodiscard]] const RewardEntry& rewardForDay(int day) const;
  [[nodiscard]] int dayCount() const { return static_cast<int>(rewards.size()); }

  // Authored.
  std::vector<RewardEntry> rewards;
  int dayLengthSeconds = 24 * 60 * 60;
  bool resetWhenMissed = true;
  // Prefix of the two stored keys (".LastClaim", ".LastDay").
  std::string storageKey = kDefaultStorageKey;
  std::string initializeError;

 private:
  [[nodiscard]] std::string claimKey() const { return storageKey + ".LastClaim"; }
  [[nodiscard]] std::string dayKey() const { return storageKey + ".LastDay"; }
  [[nodiscard]] int dayAfter(int day) const { return day % dayCount() + 1; }
  void syncWithClock();
  void checkCountdown();

  bool initialized_ = false;
  bool claimable_ = false;
  int availableDay_ = 1;
  int lastDay_ = 0;
  double timeLeft_ = 0.0;
};

}  // namespace sdk::rewards
