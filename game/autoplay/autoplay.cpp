#include "game/autoplay/autoplay.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

// The scene-by-scene moves are added as the scenes' controllers land.
void Autoplay::step() {
  const int scene = engine::SceneManager::activeScene().buildIndex();
  if (scene != lastScene_) {
    lastScene_ = scene;
    sceneFrames_ = 0;
    acted_ = false;
  }
  ++sceneFrames_;
  switch (scene) {
    case 1: menu(); break;
    case 2: levelSelection(); break;
    case 3: carSelection(); break;
    case 4: gameplay(); break;
    default: break;
  }
}

void Autoplay::menu() {}
void Autoplay::levelSelection() {}
void Autoplay::carSelection() {}
void Autoplay::gameplay() {}
