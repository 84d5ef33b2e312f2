#pragma once
// The free-driving town's controller: when the scene starts it puts the player's chosen car (or the
// first one, for a car index the town has no car for) on the town's start point, and its one
// handler takes the player back to the main menu. No clock, no objectives, nothing saved.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class CityController : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CityController)
 public:
  static constexpr const char* kMenuScene = "MainMenu";

  void fields(engine::Fields& f) override;
  void start() override;

  // Back to the main menu, in the background.
  void MainMenu();

  // One car per catalogue car, in catalogue order, authored inactive.
  std::vector<engine::ObjectRef> cars;
  engine::ObjectRef spawnPoint;

  // The car that drives in the town.
  [[nodiscard]] engine::GameObject* car() const { return car_.get(); }

 private:
  engine::ObjectRef car_;
};
