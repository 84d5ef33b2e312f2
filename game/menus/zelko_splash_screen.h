#pragma once
// The splash scene's controller: starts the game's process-wide state, sets the global audio pause
// from the saved sound choice, waits (WaitTime at least, and until the window's device is ready)
// and loads the main menu.
#include "engine/core/component.h"
#include "game/menus/scenes.h"

class zelko_SplashScreen : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_SplashScreen)
 public:
  static constexpr const char* kFollowingScene = "MainMenu";
  // Frames the splash waits at most, beyond WaitTime, for the device to be ready.
  static constexpr int kMaxWarmUpFrames = 120;

  void fields(engine::Fields& f) override;
  void start() override;

  Scenes NextScene = Scenes::MainMenu;
  float WaitTime = 2.0F;

 private:
  engine::Routine Splash();
};
