/*
 * Runs the cycle of offer, spin, claim and countdown by reacting to events of the service and the
 * wheel. OnInitialize picks the entry point: an offer at the first start, the countdown at later
 * ones. OnCanClaim arms the button, a press leads through DoClaim to the wheel, and the wheel's
 * report reaches OnSpinCompleted, which claims the prize and withdraws the offer. The
 * subscriptions last only while the component is enabled.
 */
#include "game/rewards/timed_reward.h"

#include <fmt/format.h>

#include "engine/app/preferences.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/rewards/base_spin.h"
#include "sdk/rewards/timed_rewards.h"

void TimedReward::fields(engine::Fields& f) {
  f("InitialSpinDelay", InitialSpinDelay);
  f("timer", timer);
  f("SpinButton", SpinButton);
  f("RewardPanel", RewardPanel);
  f("RewardPanelDescriptionText", RewardPanelDescriptionText);
  f("RewardPanelDescription", RewardPanelDescription);
  f("PanelImageIcon", PanelImageIcon);
  f("SpinCompleted", SpinCompleted);
  f.state("isFirstTime", isFirstTime);
  f.state("claiming", claiming_);
  f.method("ResetTime", [this] { ResetTime(); });
  f.method("DoClaim", [this] { OnSpinButton(); });
}

void TimedReward::awake() {
  timedRewards = gameObject().getComponent<sdk::rewards::TimedRewards>();
  spin = gameObject().getComponent<BaseSpin>();
  if (!timedRewards) engine::log::error("TimedReward on {} has no TimedRewards beside it", gameObject().name());
  if (!spin) engine::log::error("TimedReward on {} has no spin wheel beside it", gameObject().name());
  if (RewardPanel) RewardPanel->setActive(false);
}

void TimedReward::onEnable() {
  if (auto* service = timedRewards.get()) {
    canClaimSub_ = service->onCanClaim.subscribeScoped([this] { OnCanClaim(); });
    initializeSub_ = service->onInitialize.subscribeScoped(
        [this](bool error, const std::string& errorMessage) { OnInitialize(error, errorMessage); });
  }
  if (auto* wheel = spin.get())
    spinSub_ = wheel->OnSpinCompleted.subscribeScoped([this](int index) { OnSpinCompleted(index); });
}

void TimedReward::onDisable() {
  canClaimSub_.reset();
  initializeSub_.reset();
  spinSub_.reset();
  // Deactivation stopped the claim's routines; a press must work again once the panel is back.
  claiming_ = false;
}

void TimedReward::OnInitialize(bool error, const std::string& /*errorMessage*/) {
  if (error) {
    gameObject().setActive(false);
    return;
  }
  // The first-start marker and the countdown switch are one key: both read 1 after the first start.
  // Any other value is damage, not a state of ours: it reads as a first start (0), which offers a
  // spin with its listener instead of a button that does nothing.
  std::int32_t started = engine::Preferences::getInt(kFreeSpinKey, 0);
  if (started != 0 && started != 1) {
    engine::log::warning("The free spin's start flag {} is neither 0 nor 1; read as 0", started);
    started = 0;
  }
  if (started == 1) {
    // The button stays hidden until the service raises onCanClaim, which the ticks of the
    // countdown routine drive.
    SetSpinButtonShown(false);
    StartCountdown();
    return;
  }
  OnCanClaim();
  // Written when the first offer is made, not when it is claimed: a player who quits without
  // spinning gets the countdown at the next start.
  engine::Preferences::setInt(kFreeSpinKey, 1);
  (void)engine::Preferences::save();
  // Tells OnSpinCompleted that no countdown runs yet and that it has to start one after this spin.
  isFirstTime = true;
}

void TimedReward::OnCanClaim() {
  SetSpinButtonShown(true);
  if (auto* label = timer.get()) {
    label->text = kReadyText;
    engine::Tween::kill(label->transform());  // an offer made again must not stack a second pulse
    engine::Tween::scale(label->transform(), 1.2F, 0.25F).setLoops(10000, engine::LoopType::Yoyo);
  }
  if (auto* button = SpinButton.get()) {
    // An offer can be made again while the button is still armed; clearing first leaves a single
    // listener.
    button->onClick.removeAllListeners();
    button->onClick.addListener([this] { OnSpinButton(); });
  }
}

void TimedReward::OnSpinButton() {
  // The wheel's own check does not cover InitialSpinDelay, when it is not turning yet, so a second
  // press in that time is stopped here.
  if (claiming_) return;
  claiming_ = true;
  startRoutine(DoClaim());
}

engine::Routine TimedReward::DoClaim() {
  co_await engine::WaitSeconds{InitialSpinDelay};
  if (auto* wheel = spin.get()) wheel->MakeASpin();
}

void TimedReward::StartCountdown() {
  // A second loop would tick the service twice per frame.
  if (countdown_.running()) return;
  countdown_ = startRoutine(TickTime());
}

// Has no exit of its own: it keeps ticking through offers and spins until the routine is stopped
// from outside.
engine::Routine TimedReward::TickTime() {
  while (true) {
    if (auto* service = timedRewards.get()) service->tick();
    UpdateTextInfo();
    co_await engine::NextFrame{};
  }
}

void TimedReward::UpdateTextInfo() {
  auto* service = timedRewards.get();
  auto* label = timer.get();
  if (service == nullptr || label == nullptr) return;
  // With no time left the label is not touched, so the per-frame update does not overwrite
  // kReadyText during an offer.
  if (service->timeLeft().count() > 0.0) label->text = service->timeLeftText();
}

// Releases the button's lock and stops the pulse before looking for the service, so both happen
// even when there is none to claim from.
void TimedReward::OnSpinCompleted(int index) {
  claiming_ = false;
  if (auto* label = timer.get()) engine::Tween::kill(label->transform());
  auto* service = timedRewards.get();
  if (service == nullptr) return;
  service->claimReward(index);  // pays the prize through the claim handlers before it returns
  if (RewardPanel) RewardPanel->setActive(true);
  const auto& entry = service->reward(index);
  if (auto* icon = PanelImageIcon.get()) {
    icon->sprite = entry.sprite;
    icon->setNativeSize();
  }
  if (auto* description = RewardPanelDescription.get()) {
    try {
      // The format is a field that can be set from outside the code, so it is parsed at run time
      // and may be malformed. With a reward of 50 and the unit "coins", "{0} {1}" becomes "50
      // coins"; a bad format is logged and shown unformatted.
      description->text = fmt::format(fmt::runtime(RewardPanelDescriptionText), entry.reward, entry.unit);
    } catch (const fmt::format_error& e) {
      engine::log::error("RewardPanelDescriptionText \"{}\" is not a valid format: {}", RewardPanelDescriptionText,
                         e.what());
      description->text = RewardPanelDescriptionText;
    }
  }
  if (auto* button = SpinButton.get()) button->onClick.removeAllListeners();
  SetSpinButtonShown(false);
  // After later spins the countdown routine is normally still running, so only the first one needs
  // to start it.
  if (isFirstTime) {
    isFirstTime = false;
    StartCountdown();
  }
  // Raised last, so listeners find the prize claimed, the panel open and the button hidden.
  SpinCompleted.invoke();
}

// Changes neither button nor label itself; a new offer appears when the service raises onCanClaim.
void TimedReward::ResetTime() {
  if (auto* service = timedRewards.get()) service->reset();
}

void TimedReward::SetSpinButtonShown(bool shown) {
  if (auto* button = SpinButton.get()) button->gameObject().setActive(shown);
}

DRIVETIME_REGISTER_COMPONENT(TimedReward)
