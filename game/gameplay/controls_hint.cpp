/*
 * Shows a driving hint on one level and hides it once the chosen car moves or the level is over.
 * start picks the text and decides whether this level shows it at all. update then polls the game
 * state and the car's speed until done_ is set, and does nothing from then on.
 */
#include "game/gameplay/controls_hint.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"

DRIVETIME_REGISTER_COMPONENT(ControlsHint)

void ControlsHint::fields(engine::Fields& f) {
  f("controller", controller);
  f("level", level);
  f("movingKmh", movingKmh);
  f("keysText", keysText);
  f("arrowsText", arrowsText);
  f("wheelText", wheelText);
}

std::string ControlsHint::textFor(bool touch, bool steeringWheel) const {
  if (!touch) return keysText;
  return steeringWheel ? wheelText : arrowsText;
}

void ControlsHint::start() {
  const GameManager& game = GameManager::Instance();
  const engine::Platform p = engine::Application::platform();
  const bool touch = p == engine::Platform::Android || p == engine::Platform::IPhonePlayer;
  // Any level but the configured one counts as done from the start, so update returns at once
  // there.
  done_ = game.CurrentLevel != level;
  if (auto* l = gameObject().getComponent<engine::Label>()) {
    l->text = textFor(touch, game.steeringControl);
    l->setEnabled(!done_);
  }
}

void ControlsHint::update() {
  if (done_) return;
  // A level that has ended (won, lost, or never driven before the clock ran out) needs no lesson.
  const GameManager& game = GameManager::Instance();
  if (game.GameStatus == GameManager::kLoose || game.Objectives <= 0) {
    done_ = true;
    if (auto* l = gameObject().getComponent<engine::Label>()) l->setEnabled(false);
    return;
  }
  const zelko_GameController* c = controller.get();
  if (c == nullptr) return;
  const auto index = static_cast<std::size_t>(GameManager::Instance().CurrentPlayer);
  // A missing car only means waiting, as done_ stays false and the test runs again next frame. A
  // negative player number turns into a huge unsigned index and fails the same size test.
  if (index >= c->playableCars.size() || !c->playableCars[index]) return;
  const auto* car = c->playableCars[index]->getComponentInChildren<engine::CarController>();
  // The sign is dropped, so at the default limit of 3 a speed of -5 dismisses the hint just as 5
  // does.
  if (car == nullptr || std::abs(car->currentSpeed()) < movingKmh) return;
  done_ = true;
  if (auto* l = gameObject().getComponent<engine::Label>()) l->setEnabled(false);
}
