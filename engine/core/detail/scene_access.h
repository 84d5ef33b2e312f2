#pragma once
// The load at once, for the program's start-up (the first scene), tests and benchmarks. It replaces
// the active scene in the middle of whatever runs, so game and SDK code never include this
// (scripts/check-layers): they load through SceneManager::loadScene and loadSceneAsync.
#include <string>

#include "engine/core/scene_manager.h"

namespace engine::detail {

struct SceneAccess {
  // False (with the reason logged) when the scene is not on the build list or cannot be read; the
  // current scene then stays.
  static bool loadNow(const std::string& name) { return SceneManager::loadNow(name); }
};

}  // namespace engine::detail
