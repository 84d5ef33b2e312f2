#include "game/gameplay/city_controller.h"

#include <cstddef>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "game/progress/game_manager.h"

void CityController::fields(engine::Fields& f) {
  f("cars", cars);
  f("spawnPoint", spawnPoint);
  f.state("car", car_);
  f.method("MainMenu", [this] { MainMenu(); });
}

void CityController::start() {
  engine::Time::setTimeScale(1.0F);
  if (!GameManager::Instance().Initialized) GameManager::InitializeGame();
  if (cars.empty()) {
    engine::log::error("The town has no cars");
    return;
  }
  const int chosen = GameManager::Instance().CurrentPlayer;
  const std::size_t index = chosen >= 0 && static_cast<std::size_t>(chosen) < cars.size() ? static_cast<std::size_t>(chosen) : 0;
  car_ = cars[index];
  if (!car_) return;
  if (spawnPoint) {
    car_->transform().setPosition(spawnPoint->transform().position());
    car_->transform().setRotation(spawnPoint->transform().rotation());
  }
  car_->setActive(true);
}

void CityController::MainMenu() { engine::SceneManager::loadSceneAsync(kMenuScene); }

DRIVETIME_REGISTER_COMPONENT(CityController)
