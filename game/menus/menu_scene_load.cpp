#include "game/menus/menu_scene_load.h"

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

std::shared_ptr<engine::AsyncOperation> BeginMenuLoad(std::string_view scene, engine::GameObject* loadingScreen) {
  auto load = engine::SceneManager::loadSceneAsync(scene);
  if (loadingScreen != nullptr && !load->failed()) loadingScreen->setActive(true);
  return load;
}

void TrackMenuLoad(std::shared_ptr<engine::AsyncOperation>& load, engine::GameObject* loadingScreen,
                   engine::Slider* fillBar) {
  if (!load) return;
  if (load->failed()) {
    if (loadingScreen != nullptr) loadingScreen->setActive(false);
    load.reset();
    return;
  }
  if (fillBar != nullptr) {
    // The last tenth is the scene's activation, which happens in one step: show the bar full then.
    const float progress = load->progress();
    fillBar->setNormalizedValue(progress >= 0.9F ? 1.0F : progress);
  }
}
