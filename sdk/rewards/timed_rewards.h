#pragma once
// The timed-reward service: a countdown of a fixed length that starts at every claim; when it has
// run out, a reward is claimable again. It sits on a scene object with its prize list (one entry per
// index the game may claim) and keeps the time of the last claim in the preference store.
//
// Rules (beside RewardService's, sdk/rewards/reward_service.h):
// - Initialisation reads the stored claim time; no stored claim (a first start, or after reset)
//   counts as a countdown that is over.
// - The service does not tick itself: its user calls tick() once per frame.
// - Returning from the background re-reads the clock, since no frames ran meanwhile.
// - claimReward(i) restarts the countdown at full length, raises onClaimPrize(i) (its handlers pay
//   and save the prize) and then stores now as the claim time, whether or not a reward was
//   claimable; reset() forgets the claim and raises onCanClaim.
// - A handler that could not keep the prize (its save failed) calls claimNotKept() inside
//   onClaimPrize: the claim time is then not stored, so the next run offers the reward again
//   instead of a countdown with nothing paid.
// - A stored claim time later than the clock restarts the countdown from now (see Clock).
// - Events are raised synchronously inside the calls that cause them; onCanClaim once per time the
//   reward becomes claimable (and at every reset).
#include <chrono>
#include <string>

#include "sdk/rewards/reward_entry.h"
#include "sdk/rewards/reward_service.h"

namespace sdk::rewards {

class TimedRewards : public RewardService<TimedRewards> {
  DRIVETIME_COMPONENT_TYPE(TimedRewards)
 public:
  static constexpr const char* kDefaultStorageKey = "TimedRewards.LastClaim";

  TimedRewards() : RewardService(kDefaultStorageKey) {}

  void fields(engine::Fields& f) override;
  void onApplicationFocus(bool focused) override;

  void claimReward(int index);
  // Inside onClaimPrize: this claim's prize did not reach the disk.
  void claimNotKept() { claimKept_ = false; }
  void reset();

  [[nodiscard]] std::chrono::seconds countdownLength() const { return std::chrono::seconds(countdownSeconds); }
  // Entry `index` of the prize list; an index outside it is a scene error, logged, and reads as an
  // empty entry.
  [[nodiscard]] const RewardEntry& reward(int index) const;
  [[nodiscard]] int rewardCount() const { return static_cast<int>(rewards.size()); }

  // Authored (beside the prize list, storage key and scripted error of every service).
  int countdownSeconds = 3 * 60 * 60;

 private:
  friend class RewardService<TimedRewards>;
  [[nodiscard]] std::string setUpError() const;
  // Recomputes the time left from the stored claim time and the clock.
  void syncWithClock();

  bool claimKept_ = true;
};

}  // namespace sdk::rewards
