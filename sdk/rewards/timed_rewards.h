#pragma once
// The timed-reward service: a countdown of a fixed length that starts at every claim; when it has
// run out, a reward is claimable again. It sits on a scene object with its prize list (one entry per
// index the game may claim) and keeps the time of the last claim in the preference store.
//
// Rules:
// - Initialisation runs once, when the component starts: it reads the stored claim time, raises
//   onInitialize(error, text) and, without an error, raises onCanClaim at once if the countdown is
//   already over. No stored claim (a first start, or after reset) counts as over.
// - The service does not tick itself: its user calls tick() once per frame. A tick lowers the time
//   left by the frame's real (unscaled) time and raises onCanClaim when it reaches zero.
// - Returning from the background re-reads the clock, since no frames ran meanwhile.
// - claimReward(i) stores now, restarts the countdown at full length and raises onClaimPrize(i),
//   whether or not a reward was claimable; reset() forgets the claim and raises onCanClaim.
// - A stored claim time later than the clock restarts the countdown from now (see Clock).
// - Events are raised synchronously inside the calls that cause them; onCanClaim once per time the
//   reward becomes claimable (and at every reset).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/common/event.h"
#include "sdk/rewards/reward_entry.h"

namespace sdk::rewards {

class TimedRewards : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(TimedRewards)
 public:
  static constexpr const char* kDefaultStorageKey = "TimedRewards.LastClaim";

  TimedRewards() = default;
  ~TimedRewards() override;
  TimedRewards(const TimedRewards&) = delete;
  TimedRewards& operator=(const TimedRewards&) = delete;

  // The live services in the order they woke; instance(0) may be null.
  [[nodiscard]] static TimedRewards* instance(std::size_t index = 0);
  [[nodiscard]] static const std::vector<TimedRewards*>& instances();

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;

  Event<bool, std::string> onInitialize;
  Event<> onCanClaim;
  Event<int> onClaimPrize;

  void tick();
  void claimReward(int index);
  void reset();

  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool canClaim() const { return claimable_; }
  // Zero or less once the countdown is over.
  [[nodiscard]] std::chrono::duration<double> timeLeft() const { return std::chrono::duration<double>(timeLeft_); }
  [[nodiscard]] std::string timeLeftText() const;
  [[nodiscard]] std::chrono::seconds countdownLength() const { return std::chrono::seconds(countdownSeconds); }
  // Entry `index` of the prize list; an index outside it is a scene error, logged, and reads as an
  // empty entry.
  [[nodiscard]] const RewardEntry& reward(int index) const;
  [[nodiscard]] int rewardCount() const { return static_cast<int>(rewards.size()); }

  // Authored.
  std::vector<RewardEntry> rewards;
  int countdownSeconds = 3 * 60 * 60;
  std::string storageKey = kDefaultStorageKey;
  // Scripts the provider: a non-empty text makes initialisation fail with it.
  std::string initializeError;

 private:
  // Recomputes the time left from the stored claim time and the clock.
  void syncWithClock();
  void checkCountdown();

  bool initialized_ = false;
  bool claimable_ = false;
  double timeLeft_ = 0.0;
};

}  // namespace sdk::rewards
