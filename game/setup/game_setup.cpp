/*
 * Hands the engine the scene build list, then installs the service overlays.
 */
#include "game/setup/game_setup.h"

#include "engine/core/scene_manager.h"
#include "game/menus/scenes.h"
#include "game/services/service_overlays.h"

void installGame() {
  engine::SceneManager::setBuildList(SceneBuildList());
  installServiceOverlays();
}
