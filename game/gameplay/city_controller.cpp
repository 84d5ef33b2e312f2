/*
 * Runs the free-driving scene: start picks a car, places it and wakes it, and each physics step
 * then checks that it is still inside the town's bounds. A car found outside goes to the nearest
 * road, or to the start point if no road is found. Both placements set the transform and clear the
 * body's motion. Pausing works through the global time scale and the audio listener rather than
 * through any state kept here.
 */
#include "game/gameplay/city_controller.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/serial/fields.h"
#include "game/gameplay/road_point.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"

void CityController::fields(engine::Fields& f) {
  f("cars", cars);
  f("spawnPoint", spawnPoint);
  f("town", town);
  f("PauseMenu", PauseMenu);
  f.state("car", car_);
  f.method("MainMenu", [this] { MainMenu(); });
  f.method("PauseGame", [this] { PauseGame(); });
  f.method("ResumeGame", [this] { ResumeGame(); });
}

// The range test runs before the ownership lookup, so a negative or too large choice falls through
// to the search: with 3 cars and a choice of 5, cars 0, 1 and 2 are tried in order. If none is
// owned the result is 0, which indexes a car only when the list is not empty, so start tests for
// an empty list first.
std::int32_t CityController::carFor(std::int32_t chosen, std::size_t carCount) {
  const auto count = static_cast<std::int32_t>(carCount);
  if (chosen >= 0 && chosen < count && Progress::ownsCar(chosen)) return chosen;
  // A car the player does not own (or one the town lacks) is not theirs to drive.
  for (std::int32_t i = 0; i < count; ++i) {
    if (Progress::ownsCar(i)) return i;
  }
  return 0;
}

void CityController::start() {
  // The time scale is global and PauseGame sets it to 0, so a town entered after a pause could
  // otherwise begin frozen.
  engine::Time::setTimeScale(1.0F);
  if (!GameManager::Instance().Initialized) GameManager::InitializeGame();
  if (PauseMenu) PauseMenu->setActive(false);
  if (town) bounds_ = LevelBounds::of(*town);
  if (cars.empty()) {
    engine::log::error("The town has no cars");
    return;
  }
  car_ = cars[static_cast<std::size_t>(carFor(GameManager::Instance().CurrentPlayer, cars.size()))];
  if (!car_) return;
  // Placed while still inactive, so its first active step begins at the start point and not at its
  // authored position.
  placeOnStart();
  car_->setActive(true);
}

void CityController::placeOnStart() {
  if (!spawnPoint || !car_) return;
  car_->transform().setPosition(spawnPoint->transform().position());
  car_->transform().setRotation(spawnPoint->transform().rotation());
  // Speed and spin left over from driving would carry the car away from its new place, so both are
  // cleared. A car without a body is only moved.
  if (auto* body = car_->getComponent<engine::Rigidbody>()) {
    body->setVelocity({0.0F, 0.0F, 0.0F});
    body->setAngularVelocity({0.0F, 0.0F, 0.0F});
  }
}

void CityController::fixedUpdate() {
  if (!car_ || !car_->activeInHierarchy()) return;
  // Every result other than Inside sends the car back, and the test runs again on the next step.
  if (bounds_.placeOf(car_->transform().position()) == LevelBounds::Place::Inside) return;
  engine::log::info("The car left the town; back on the road");
  placeOnNearestRoad(car_->transform().position());
}

void CityController::placeOnNearestRoad(const glm::vec3& from) {
  // The nearest point on the centre line of the town's roads, facing along that road; the start
  // point when the town has none.
  const std::optional<RoadPoint> road = town ? NearestRoadPoint(*town, from) : std::nullopt;
  if (!road) {
    placeOnStart();
    return;
  }
  const glm::vec3 at = road->position;
  const glm::vec3 along = road->direction;
  // Set above the centre line so that the car drops onto the road instead of starting embedded in
  // it.
  car_->transform().setPosition(at + glm::vec3(0.0F, kRoadLift, 0.0F));
  car_->transform().setRotation(glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0.0F, 1.0F, 0.0F)));
  if (auto* body = car_->getComponent<engine::Rigidbody>()) {
    body->setVelocity({0.0F, 0.0F, 0.0F});
    body->setAngularVelocity({0.0F, 0.0F, 0.0F});
  }
}

void CityController::PauseGame() {
  engine::Time::setTimeScale(0.0F);
  engine::AudioListener::setPause(true);
}

void CityController::ResumeGame() {
  engine::Time::setTimeScale(1.0F);
  // PauseGame silences the listener whatever the sound setting, so the silence is lifted only when
  // sound is on. Otherwise a player who turned sound off would hear the game after the first
  // pause.
  if (Progress::isSoundOn()) engine::AudioListener::setPause(false);
}

void CityController::MainMenu() {
  engine::SceneManager::loadSceneAsync(kMenuScene);
}

DRIVETIME_REGISTER_COMPONENT(CityController)
