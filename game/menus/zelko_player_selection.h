#pragma once
// The car selection's controller. It shows one car of the catalogue at a time (display object,
// name, three attribute bars, and either the play button for an owned car or the price and the buy
// button for a locked one), pages through the catalogue, buys the shown car with coins and starts
// the chosen level with it. Ownership is the progress record's car list, seeded from the
// catalogue's Locked flags on the first visit of a fresh record and changed only by a purchase.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_manager.h"
#include "game/menus/player_attributes.h"
#include "game/menus/scenes.h"
#include "game/menus/selection_elements.h"

namespace engine {
class Label;
}  // namespace engine

class zelko_PlayerSelection : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_PlayerSelection)

 public:
  // The controller created last; empty once its scene has ended.
  static inline engine::ComponentRef<zelko_PlayerSelection> instance;

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  void GetPlayerInfo();
  void Next();
  void Previous();
  void BuyCar();
  void checkCoins();
  void PlayLevel();
  void PlayLevel22();
  void BackBtn();

  // The index of the car on screen.
  [[nodiscard]] std::int32_t shownCar() const { return current; }

  Scenes PreviousScene = Scenes::LevelSelection;
  Scenes NextScene = Scenes::Gameplay;
  Selection_Elements Selection_UI;
  engine::ComponentRef<engine::Label> coinsText;
  std::vector<PlayerAttributes> Players;

 private:
  void InitializeCars();
  void InitializeGame();
  // The stored flag of car `index`; a car the stored list does not reach is locked.
  [[nodiscard]] bool IsOwned(std::int32_t index) const;

  std::shared_ptr<engine::AsyncOperation> async;
  std::int32_t current = 0;
};
