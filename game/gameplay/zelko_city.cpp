/*
 * Starts loading the city scene asynchronously when the handler registered as PlayCity is called.
 */
#include "game/gameplay/zelko_city.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/serial/fields.h"

void zelko_city::fields(engine::Fields& f) {
  f.method("PlayCity", [this] { PlayCity(); });
}

void zelko_city::PlayCity() {
  engine::SceneManager::loadSceneAsync(kCityScene);
}

DRIVETIME_REGISTER_COMPONENT(zelko_city)
