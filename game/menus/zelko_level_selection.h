#pragma once
// The level selection's controller. It finds the level buttons under LevelsPanel, orders them by
// the number in each button's object name and gives them their level numbers by position (the
// p-th button in numeric order is level p + 1, whatever number its name holds), and opens the
// leading levels: with Locked, those the player has reached, always at most PlayableLevels. A click
// on an open level hands the level number to the game state and moves on to the car selection.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_manager.h"
#include "game/menus/scenes.h"

namespace engine {
class AudioSource;
class Button;
class Slider;
}  // namespace engine

class zelko_LevelSelection : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_LevelSelection)

 public:
  // The controller created last; empty once its scene has ended.
  static inline engine::ComponentRef<zelko_LevelSelection> instance;

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  void LevelsInit();
  // `level` counts from 1.
  void PlayLevel(std::int32_t level);
  void PlayLevel2();
  void BackBtn();

  // The level buttons in level order (position p is level p + 1).
  [[nodiscard]] const std::vector<engine::ComponentRef<engine::Button>>& levelButtons() const { return LevelButtons; }

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::PlayerSelection;
  bool Locked = false;
  std::int32_t PlayableLevels = 6;
  engine::ObjectRef LoadingScreen;
  engine::ObjectRef LevelsPanel;
  engine::ComponentRef<engine::Slider> FillBar;
  engine::ComponentRef<engine::AudioSource> ButtonClick;

 private:
  // False when a button's name holds no level number: the set-up stops there.
  bool CacheButtons();
  void InitializeGame();
  void LoadPrevious();

  std::vector<engine::ComponentRef<engine::Button>> LevelButtons;
  std::shared_ptr<engine::AsyncOperation> async;
};
