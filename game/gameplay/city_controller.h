#pragma once
// The free-driving town's controller: when the scene starts it puts the player's chosen car, if the
// player owns it (else the first car they own), on the town's start point. The town drives like a
// level: the same touch controls, HUD and pause (PauseGame / ResumeGame, the pause menu's handlers),
// but no clock, no objectives and nothing saved. A car that leaves the town or falls through its
// ground is put back on the nearest road, facing along it. MainMenu takes the player back.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/gameplay/level_bounds.h"

class CityController : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CityController)
 public:
  static constexpr const char* kMenuScene = "MainMenu";

  void fields(engine::Fields& f) override;
  void start() override;
  void fixedUpdate() override;

  // Back to the main menu, in the background.
  void MainMenu();
  void PauseGame();
  void ResumeGame();

  // One car per catalogue car, in catalogue order, authored inactive.
  std::vector<engine::ObjectRef> cars;
  engine::ObjectRef spawnPoint;
  // The town's root: its solid boxes are the area a car may drive in.
  engine::ObjectRef town;
  engine::ObjectRef PauseMenu;

  // The car that drives in the town.
  [[nodiscard]] engine::GameObject* car() const { return car_.get(); }
  // The car index the town gives the player: the chosen one if owned, else the first owned one.
  [[nodiscard]] static std::int32_t carFor(std::int32_t chosen, std::size_t carCount);

 private:
  void placeOnStart();
  void placeOnNearestRoad(const glm::vec3& from);
  static constexpr float kRoadLift = 0.6F;

  engine::ObjectRef car_;
  LevelBounds bounds_;
};
