#include "game/progress/game_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"

namespace {

std::unique_ptr<GameManager>& slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}

// The level controller of the running gameplay scene, or null outside it (logged: the level
// operations are only meant for the gameplay scene).
zelko_GameController* levelController() {
  engine::GameObject* holder = engine::GameObject::findWithTag("GameController");
  zelko_GameController* controller = holder != nullptr ? holder->getComponent<zelko_GameController>() : nullptr;
  if (controller == nullptr) engine::log::error("No level controller found on an object tagged GameController");
  return controller;
}

}  // namespace

GameManager& GameManager::Instance() {
  if (!slot()) slot().reset(new GameManager());
  return *slot();
}

void GameManager::TaskComplete() {
  zelko_GameController* c = levelController();
  // A finish reached after the level was lost or won (a car rolling on under the ending) counts for
  // nothing: the objectives left stay as they were for a revive.
  if (GameStatus == kLoose || (c != nullptr && c->levelEnded())) {
    engine::log::warning("The level has already ended; finish ignored");
    return;
  }
  if (Objectives > 0) --Objectives;
  if (c != nullptr) c->OnLevelCheck(0);
}

void GameManager::GameLoose(std::int32_t reasonIndex) {
  if (GameStatus == kLoose) {
    engine::log::warning("Game loose being called multiple times !");
    return;
  }
  zelko_GameController* c = levelController();
  // A fail zone reached after the level was won changes nothing (no "Loose" under a won panel).
  if (c != nullptr && c->levelEnded()) {
    engine::log::warning("The level has already ended; failure ignored");
    return;
  }
  GameStatus = kLoose;
  if (c != nullptr) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
  if (zelko_GameController* c = levelController()) c->TimerPaused = true;
}

void GameManager::ResumeTimer() {
  if (zelko_GameController* c = levelController()) c->TimerPaused = false;
}

void GameManager::SetControlScheme(std::int32_t choice) {
  if (choice == 1) {
    steeringControl = true;
    arrowControl = false;
  } else if (choice == 2) {
    arrowControl = true;
    steeringControl = false;
  }
}

void GameManager::InitializeGame() {
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  Instance().Initialized = true;
}

void GameManager::ResetForTests() {
  slot().reset();
  SaveData::Instance.reset();
}
