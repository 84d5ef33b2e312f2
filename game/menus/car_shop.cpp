/*
 * Refreshes the shown car's numbers and missing-coins line every frame, and takes a purchase from
 * question to celebration. AskToBuy opens the dialogue; ConfirmBuy closes it, lets the controller
 * buy, and compares ownership before and after to learn whether the purchase went through. The
 * controller's shown car is read afresh at each step, so no index is kept here. ConfirmBuy sets
 * celebrationLeft_, and lateUpdate counts it down and hides the panel.
 */
#include "game/menus/car_shop.h"

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "game/menus/zelko_player_selection.h"
#include "game/progress/progress.h"

DRIVETIME_REGISTER_COMPONENT(CarShop)

void CarShop::fields(engine::Fields& f) {
  f("controller", controller);
  f("missingCoins", missingCoins);
  f("speedValue", speedValue);
  f("handlingValue", handlingValue);
  f("accelerationValue", accelerationValue);
  f("confirmDialogue", confirmDialogue);
  f("confirmText", confirmText);
  f("celebration", celebration);
  f("celebrationText", celebrationText);
  f("celebrationSound", celebrationSound);
  f("celebrationSeconds", celebrationSeconds);
  f.method("AskToBuy", [this] { AskToBuy(); });
  f.method("ConfirmBuy", [this] { ConfirmBuy(); });
  f.method("CancelBuy", [this] { CancelBuy(); });
}

std::string CarShop::missingText(long long shortfall) {
  return shortfall == 1 ? "Need 1 more coin" : fmt::format("Need {} more coins", shortfall);
}

// Hides both panels whatever the scene has authored, and fills the labels once without waiting for
// the first frame step.
void CarShop::start() {
  if (confirmDialogue) confirmDialogue->setActive(false);
  if (celebration) celebration->setActive(false);
  lateUpdate();
}

void CarShop::lateUpdate() {
  const zelko_PlayerSelection* c = controller.get();
  if (c == nullptr || c->Players.empty()) return;
  // An index outside the list is pulled to its nearest end; the empty list has already returned,
  // so the upper bound is at least 0.
  const auto index = static_cast<std::size_t>(
      std::clamp<std::int32_t>(c->shownCar(), 0, static_cast<std::int32_t>(c->Players.size()) - 1));
  const PlayerAttributes& car = c->Players[index];
  if (auto* l = speedValue.get()) l->text = std::to_string(car.Speed);
  if (auto* l = handlingValue.get()) l->text = std::to_string(car.Handling);
  if (auto* l = accelerationValue.get()) l->text = std::to_string(car.Acceleration);
  if (auto* l = missingCoins.get()) {
    // A price of 500 with 150 coins gives 350 and shows the line; with 500 coins it gives 0 and
    // hides it.
    const long long shortfall = static_cast<long long>(car.CoinsRequired) - Progress::coins();
    const bool show = !Progress::ownsCar(static_cast<std::int32_t>(index)) && shortfall > 0;
    l->setEnabled(show);
    if (show) l->text = missingText(shortfall);
  }
  if (celebrationLeft_ > 0.0F) {
    // Unscaled, so the panel also goes away while game time is frozen.
    celebrationLeft_ -= engine::Time::unscaledDeltaTime();
    if (celebrationLeft_ <= 0.0F && celebration) celebration->setActive(false);
  }
}

void CarShop::AskToBuy() {
  const zelko_PlayerSelection* c = controller.get();
  if (c == nullptr || !confirmDialogue) return;
  // A negative index becomes a huge unsigned one, so the size check below rejects both ends.
  const auto index = static_cast<std::size_t>(c->shownCar());
  if (index >= c->Players.size()) return;
  const PlayerAttributes& car = c->Players[index];
  if (auto* l = confirmText.get()) l->text = fmt::format("Buy the {} for {} coins?", car.Name, car.CoinsRequired);
  confirmDialogue->setActive(true);
}

void CarShop::CancelBuy() {
  if (confirmDialogue) confirmDialogue->setActive(false);
}

void CarShop::ConfirmBuy() {
  if (confirmDialogue) confirmDialogue->setActive(false);
  zelko_PlayerSelection* c = controller.get();
  if (c == nullptr) return;
  const std::int32_t index = c->shownCar();
  // Keeps a second confirmation from paying for an owned car again.
  if (Progress::ownsCar(index)) return;
  c->BuyCar();
  if (!Progress::ownsCar(index)) return;  // the balance fell short after all: nothing to celebrate
  const auto& car = c->Players[static_cast<std::size_t>(index)];
  if (auto* l = celebrationText.get()) l->text = fmt::format("New car: {}!", car.Name);
  if (celebration) {
    celebration->setActive(true);
    // A punch still running would leave the panel at an in-between scale, so it is stopped and the
    // scale reset before the new one.
    engine::Tween::kill(celebration->transform());
    celebration->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    engine::Tween::punchScale(celebration->transform(), {0.25F, 0.25F, 0.0F}, 0.6F);
  }
  if (car.PlayerObject) engine::Tween::punchScale(car.PlayerObject->transform(), {0.15F, 0.15F, 0.15F}, 0.6F);
  if (auto* s = celebrationSound.get(); s != nullptr && s->isActiveAndEnabled()) s->playOneShot(s->clip);
  celebrationLeft_ = celebrationSeconds;
}
