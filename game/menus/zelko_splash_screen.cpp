#include "game/menus/zelko_splash_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_module.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"

void zelko_SplashScreen::fields(engine::Fields& f) {
  f("NextScene", NextScene);
  f("WaitTime", WaitTime);
}

void zelko_SplashScreen::start() {
  engine::Time::setTimeScale(1.0F);
  if (!GameManager::Instance().Initialized) GameManager::InitializeGame();
  startRoutine(Splash());
  engine::AudioListener::setPause(!Progress::isSoundOn());
}

engine::Routine zelko_SplashScreen::Splash() {
  co_await engine::WaitSeconds{WaitTime};
  // WaitTime is the splash's minimum: it stays on until the window's device has compiled what
  // the menus and the levels draw with, so their first frames do not stall (headless at once).
  // A device that never gets there must not keep the player out of the game.
  for (int frame = 0; frame < kMaxWarmUpFrames && !engine::RenderModule::deviceReady(); ++frame) {
    co_await engine::NextFrame{};
  }
  engine::SceneManager::loadScene(kFollowingScene);
}

DRIVETIME_REGISTER_COMPONENT(zelko_SplashScreen)
