#pragma once
// The daily-reward service: one prize per day of a streak (day 1, 2, ... up to the prize list's
// length, then day 1 again). A day becomes claimable a full day after the previous claim; a streak
// with a missed day starts again at day 1 (unless `resetWhenMissed` is off). It keeps the last
// claim time (64-bit seconds) and the last claimed day in the preference store.
//
// Rules (beside RewardService's, sdk/rewards/reward_service.h):
// - No stored claim means day 1 is claimable.
// - The service ticks itself every frame on real time; returning from the background re-reads the
//   clock.
// - claimPrize() claims the claimable day and raises onClaimPrize(day) with the day counted from 1
//   (its handlers pay and save the prize), then stores the day and the claim time; when nothing is
//   claimable it claims nothing.
// - A stored claim time later than the clock restarts the wait from now (see Clock).
#include <string>

#include "sdk/rewards/reward_entry.h"
#include "sdk/rewards/reward_service.h"

namespace sdk::rewards {

class DailyRewards : public RewardService<DailyRewards> {
  DRIVETIME_COMPONENT_TYPE(DailyRewards)
 public:
  static constexpr const char* kDefaultStorageKey = "DailyRewards";

  DailyRewards() : RewardService(kDefaultStorageKey) {}

  void fields(engine::Fields& f) override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  void claimPrize();
  // Forgets the streak: day 1 is claimable at once.
  void reset();

  // The day that is claimable now, or will be next, counted from 1.
  [[nodiscard]] int availableDay() const { return availableDay_; }
  // The day claimed last, 0 when the streak is fresh.
  [[nodiscard]] int lastClaimedDay() const { return lastDay_; }
  // The prize of `day` (counted from 1); a day outside the list is a scene error, logged, and reads
  // as an empty entry.
  [[nodiscard]] const RewardEntry& rewardForDay(int day) const;
  [[nodiscard]] int dayCount() const { return static_cast<int>(rewards.size()); }

  // Authored (beside the prize list, the scripted error and the storage key, here the prefix of
  // the two stored keys ".LastClaim" and ".LastDay").
  int dayLengthSeconds = 24 * 60 * 60;
  bool resetWhenMissed = true;

 private:
  friend class RewardService<DailyRewards>;
  [[nodiscard]] std::string setUpError() const;
  [[nodiscard]] std::string claimKey() const { return storageKey + ".LastClaim"; }
  [[nodiscard]] std::string dayKey() const { return storageKey + ".LastDay"; }
  [[nodiscard]] int dayAfter(int day) const { return day % dayCount() + 1; }
  void syncWithClock();

  int availableDay_ = 1;
  int lastDay_ = 0;
};

}  // namespace sdk::rewards
