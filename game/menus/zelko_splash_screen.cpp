#include "game/menus/zelko_splash_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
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
  engine::SceneManager::loadScene(kFollowingScene);
}

DRIVETIME_REGISTER_COMPONENT(zelko_SplashScreen)
