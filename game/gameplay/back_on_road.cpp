/*
 * Moves the chosen car back onto the current level's road on request and charges the level clock
 * for it. The R key and the exposed method both enter PutBackOnRoad, which checks that play is
 * running, asks nearestRoadPose for a pose, hands it to the car controller and then takes the
 * time. Finding the pose changes nothing, so a failed search leaves the car, the use count and the
 * clock as they were.
 */
#include "game/gameplay/back_on_road.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/input.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"
#include "game/gameplay/road_point.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"

DRIVETIME_REGISTER_COMPONENT(BackOnRoad)

void BackOnRoad::fields(engine::Fields& f) {
  f("timeCost", timeCost);
  f("liftMetres", liftMetres);
  f.method("PutBackOnRoad", [this] { PutBackOnRoad(); });
  f.state("uses", uses_);
}

void BackOnRoad::update() {
  if (engine::Input::getKeyDown(engine::Key::R)) PutBackOnRoad();
}

namespace {

// Level numbers count from 1 and the list from 0, so level 3 reads Levels[2]. A number outside the
// list gives null, which the caller has to check.
const engine::GameObject* currentLevelRoot(const zelko_GameController& c) {
  const std::int32_t n = c.currentLevelNumber();
  if (n < 1 || static_cast<std::size_t>(n) > c.Levels.size()) return nullptr;
  return c.Levels[static_cast<std::size_t>(n - 1)].LevelObject.get();
}

}  // namespace

std::optional<BackOnRoad::Pose> BackOnRoad::nearestRoadPose(const glm::vec3& from,
                                                            const std::optional<glm::vec3>& towards) const {
  const zelko_GameController* c = zelko_GameController::instance;
  const engine::GameObject* root = c != nullptr ? currentLevelRoot(*c) : nullptr;
  if (root == nullptr) return std::nullopt;
  const std::optional<RoadPoint> road = NearestRoadPoint(*root, from);
  if (!road) return std::nullopt;
  Pose pose{road->position + glm::vec3(0.0F, liftMetres, 0.0F), {}};
  glm::vec3 facing = road->direction;
  if (towards) {
    // Height is left out so that the car only turns about the vertical axis. A target almost
    // straight above or below gives no usable direction, and the road's own direction is kept.
    const glm::vec3 to{towards->x - pose.position.x, 0.0F, towards->z - pose.position.z};
    if (glm::length(to) > 1e-3F) facing = glm::normalize(to);
  }
  // Yaw is measured from +Z towards +X: a facing of (1, 0, 0) gives atan2(1, 0), a turn of 90
  // degrees.
  pose.rotation = glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0.0F, 1.0F, 0.0F));
  return pose;
}

void BackOnRoad::PutBackOnRoad() {
  zelko_GameController* c = zelko_GameController::instance;
  if (c == nullptr || engine::Time::timeScale() <= 0.0F || !GameManager::Instance().GameStatus.empty() ||
      GameManager::Instance().Objectives <= 0) {
    return;
  }
  engine::GameObject* car = c->chosenCar();
  auto* controller = car != nullptr ? car->getComponent<engine::CarController>() : nullptr;
  if (controller == nullptr) return;
  std::optional<glm::vec3> towards;
  // Without an objective or its finish point `towards` stays empty, and the car faces along the
  // road.
  if (const Objectives_Info* o = c->currentObjective(); o != nullptr && o->FinishPoint) {
    towards = o->FinishPoint->transform().position();
  }
  const auto pose = nearestRoadPose(car->transform().position(), towards);
  if (!pose) {
    engine::log::warning("Back on the road: level {} has no road to go back to", c->currentLevelNumber());
    return;
  }
  controller->reviveAt(pose->position, pose->rotation);
  ++uses_;
  if (c->timerEnabled() && timeCost > 0.0F) {
    // The inner min keeps the charge from adding time to a clock already below one second. At a
    // cost of 5, 20 s becomes 15, 4 s becomes 1 and 0.5 s stays 0.5.
    c->LevelTime = std::max(c->LevelTime - timeCost, std::min(c->LevelTime, 1.0F));
  }
  engine::log::info("Back on the road: level {}, {} s off the clock", c->currentLevelNumber(),
                    c->timerEnabled() ? timeCost : 0.0F);
}
