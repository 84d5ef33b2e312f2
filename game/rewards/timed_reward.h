#pragma once
// The timed free spin: offers one free spin of the wheel whenever the timed-reward service's
// countdown has run out, and one at once at the very first start. A press of the spin button spins
// the wheel (the BaseSpin on the same object) after InitialSpinDelay; the index it reports is
// claimed from the service (the service on the same object), which restarts the countdown and pays
// the prize, and the reward panel shows the prize. While the countdown runs the timer label shows
// the time left; while a spin is on offer it shows "Free Spin!" and pulses.
//
// Rules: the countdown routine ticks the service once per frame, and at most one runs; the spin
// button ignores presses while a claim (delay, spin, settle) is under way, so a double press pays
// once. One preference key serves as the first-start marker and the countdown switch.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/event.h"
#include "sdk/common/event.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine
namespace sdk::rewards {
class TimedRewards;
}  // namespace sdk::rewards
class BaseSpin;

class TimedReward : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(TimedReward)
 public:
  static constexpr const char* kReadyText = "Free Spin!";
  // Written 1 at the first-ever start; read back as the first-start marker and the countdown switch.
  static constexpr const char* kFreeSpinKey = "TimedFreeSpin.Started";

  void fields(engine::Fields& f) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  engine::Routine DoClaim();
  void ResetTime();

  float InitialSpinDelay = 2.0F;
  engine::ComponentRef<engine::Label> timer;
  engine::ComponentRef<engine::Button> SpinButton;
  engine::ObjectRef RewardPanel;
  std::string RewardPanelDescriptionText = "You have been rewarded with {0} {1}. Stay Tuned to get more Free Spin!";
  engine::ComponentRef<engine::Label> RewardPanelDescription;
  engine::ComponentRef<engine::Image> PanelImageIcon;
  engine::Event SpinCompleted;

  // Whether a press has started a claim that has not been paid yet.
  [[nodiscard]] bool claiming() const { return claiming_; }
  [[nodiscard]] bool countdownRunning() const { return countdown_.running(); }

 private:
  void OnInitialize(bool error, const std::string& errorMessage);
  void OnCanClaim();
  void OnSpinCompleted(int index);
  engine::Routine TickTime();
  void UpdateTextInfo();
  void StartCountdown();
  void OnSpinButton();
  void SetSpinButtonShown(bool shown);

  bool isFirstTime = false;
  engine::ComponentRef<BaseSpin> spin;
  engine::ComponentRef<sdk::rewards::TimedRewards> timedRewards;

  bool claiming_ = false;
  engine::RoutineHandle countdown_;
  sdk::ScopedSubscription canClaimSub_;
  sdk::ScopedSubscription initializeSub_;
  sdk::ScopedSubscription spinSub_;
};
