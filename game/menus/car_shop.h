#pragma once
// What the car selection tells the player around a purchase: a car that cannot be afforded says
// how many coins are missing, the attribute bars carry their numbers, the buy button asks for a
// confirmation first, and a bought car is celebrated. The purchase itself stays the controller's
// (zelko_PlayerSelection::BuyCar), run only from the confirmation.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class zelko_PlayerSelection;
namespace engine {
class AudioSource;
class Label;
}  // namespace engine

class CarShop : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CarShop)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void lateUpdate() override;

  // The buy button: opens the confirmation for the car on show.
  void AskToBuy();
  // The confirmation's buttons.
  void ConfirmBuy();
  void CancelBuy();

  engine::ComponentRef<zelko_PlayerSelection> controller;
  engine::ComponentRef<engine::Label> missingCoins;
  engine::ComponentRef<engine::Label> speedValue;
  engine::ComponentRef<engine::Label> handlingValue;
  engine::ComponentRef<engine::Label> accelerationValue;
  engine::ObjectRef confirmDialogue;
  engine::ComponentRef<engine::Label> confirmText;
  engine::ObjectRef celebration;
  engine::ComponentRef<engine::Label> celebrationText;
  engine::ComponentRef<engine::AudioSource> celebrationSound;
  float celebrationSeconds = 2.5F;

  // "Need 350 more coins" for a shortfall of 350.
  [[nodiscard]] static std::string missingText(long long shortfall);

 private:
  float celebrationLeft_ = 0.0F;
};
