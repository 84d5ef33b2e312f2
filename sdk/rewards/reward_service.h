#pragma once
// What the timed and the daily reward services share: the process-wide list of live instances of
// each service (instance 0 is the one the game talks to; it may be absent), the clock they both
// read (Clock: real seconds, or a test's fixed time), the events, and the countdown towards the
// next claimable reward with its initialisation and its re-reading of the clock on returning from
// the background.
//
// Rules:
// - Initialisation runs once, when the component starts: a service whose set-up is wrong (its own
//   check, or the scripted initializeError) raises onInitialize(true, text) and stays
//   uninitialised; otherwise it reads its stored claim, raises onInitialize(false, "") and, if the
//   countdown is already over, onCanClaim at once.
// - A tick lowers the time left by the frame's real (unscaled) time and raises onCanClaim when it
//   reaches zero; onCanClaim is raised once per time a reward becomes claimable.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "sdk/common/event.h"
#include "sdk/rewards/clock.h"
#include "sdk/rewards/instance_list.h"
#include "sdk/rewards/reward_entry.h"
#include "sdk/rewards/time_left_text.h"

namespace sdk::rewards {

// Service is the concrete service (TimedRewards, DailyRewards); it provides
//   std::string setUpError() const;  // "" when its fields are usable
//   void syncWithClock();             // time left (and its own state) from the store and now()
template <class Service>
class RewardService : public engine::Component {
 public:
  RewardService(const RewardService&) = delete;
  RewardService& operator=(const RewardService&) = delete;
  ~RewardService() override { Instances::remove(this); }

  // The live services in the order they woke; instance(0) may be null.
  [[nodiscard]] static Service* instance(std::size_t index = 0) { return static_cast<Service*>(Instances::at(index)); }

  void awake() override { Instances::add(this); }
  void onDestroy() override { Instances::remove(this); }
  void start() override {
    std::string error = initializeError;
    if (error.empty()) error = self()->setUpError();
    if (!error.empty()) {
      onInitialize.invoke(true, error);
      return;
    }
    self()->syncWithClock();
    initialized_ = true;
    onInitialize.invoke(false, std::string());
    checkCountdown();
  }

  Event<bool, std::string> onInitialize;
  Event<> onCanClaim;
  Event<int> onClaimPrize;

  void tick() {
    if (!initialized_ || claimable_) return;
    timeLeft_ -= static_cast<double>(engine::Time::unscaledDeltaTime());
    checkCountdown();
  }

  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool canClaim() const { return claimable_; }
  // Zero or less once the countdown is over.
  [[nodiscard]] std::chrono::duration<double> timeLeft() const { return std::chrono::duration<double>(timeLeft_); }
  [[nodiscard]] std::string timeLeftText() const { return sdk::rewards::timeLeftText(timeLeft_); }

  // Authored.
  std::vector<RewardEntry> rewards;
  std::string storageKey;
  // Scripts the provider: a non-empty text makes initialisation fail with it.
  std::string initializeError;

 protected:
  explicit RewardService(std::string defaultStorageKey) : storageKey(std::move(defaultStorageKey)) {}

  // The one clock of the reward services, in seconds.
  [[nodiscard]] static std::int64_t now() { return Clock::now(); }
  // Returning from the background: no frames ran meanwhile, so the clock has the time they missed.
  void resyncAfterBackground() {
    self()->syncWithClock();
    checkCountdown();
  }
  void checkCountdown() {
    if (claimable_ || timeLeft_ > 0.0) return;
    timeLeft_ = 0.0;
    claimable_ = true;
    onCanClaim.invoke();
  }

  bool initialized_ = false;
  bool claimable_ = false;
  double timeLeft_ = 0.0;

 private:
  // Held as the base: a service being destroyed is removed after its own part has ended.
  using Instances = InstanceList<RewardService>;
  [[nodiscard]] Service* self() { return static_cast<Service*>(this); }
};

}  // namespace sdk::rewards
