#pragma once
// The menus' background scene loads. Every menu move to another scene starts a background load,
// shows the scene's loading panel and keeps the operation, so that the controller's frame step can
// drive the panel's progress bar until the new scene replaces the menu. A load that fails (a scene
// missing from the build, a broken scene file) leaves the menu in place, so its panel is hidden
// again rather than covering the menu for good.
#include <memory>
#include <string_view>

#include "engine/core/scene_manager.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// Starts loading `scene` in the background and shows `loadingScreen` (when there is one).
std::shared_ptr<engine::AsyncOperation> BeginMenuLoad(std::string_view scene, engine::GameObject* loadingScreen);

// Once a frame while `load` is held: the bar follows the load's progress and is full from 0.9 on.
// A failed load hides the panel and drops the operation.
void TrackMenuLoad(std::shared_ptr<engine::AsyncOperation>& load, engine::GameObject* loadingScreen,
                   engine::Slider* fillBar);
