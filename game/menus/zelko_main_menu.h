#pragma once
// The main menu's controller: the coin balance, the settings and reward panels, sound on and off
// (saved at once, applied through the global audio pause), the control scheme choice, the reset of
// all progress, quitting, and the way into play. The exit dialogue is opened by the scene's own
// button wiring; the controller only hides it when the menu has no live objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_manager.h"
#include "game/menus/scenes.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

class zelko_MainMenu : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_MainMenu)

 public:
  // The controller created last. A weak reference: it reads as empty once the main menu scene has
  // ended, so a late caller (the timed reward claim) finds no menu instead of a dead one.
  static inline engine::ComponentRef<zelko_MainMenu> instance;

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  void PlayBtn();
  void Play2();
  void ShowSetting();
  void CloseSetting();
  void ShowReward();
  void CloseReward();
  void soundOn();
  void soundOff();
  // 1 steering wheel, 2 arrows; any other code changes nothing.
  void selectControl(std::int32_t control);
  void ResetSaveData();
  void checkCoins();
  void Exit();

  Scenes NextScene = Scenes::LevelSelection;
  engine::ObjectRef settingPanel;
  engine::ObjectRef rewardPanel;
  engine::ObjectRef ExitDialogue;
  engine::ObjectRef LoadingScreen;
  // The loading panel's progress bar, driven while the level selection loads.
  engine::ComponentRef<engine::Slider> FillBar;
  engine::ComponentRef<engine::Label> coinsText;
  bool isLiveMainMenu = true;
  std::vector<engine::ObjectRef> LiveMainMenuObjects;

 private:
  void InitializeGame();

  std::shared_ptr<engine::AsyncOperation> async;
};
