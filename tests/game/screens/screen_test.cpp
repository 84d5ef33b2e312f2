/*
 * Runs real scenes inside a test process and hands tests the means to size the window, press
 * buttons and read the painted UI. SetUp prepares the engine, then open writes progress and loads
 * a scene, after which click and drawList work on whatever scene is active. The window size and
 * pointer are process-wide engine state, so TearDown resets them before the base fixture shuts
 * down.
 */
#include "game/screens/screen_test.h"

#include "engine/audio/audio_listener.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/render/ui_layers.h"
#include "engine/render/ui_overlays.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/invoke_button.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "game/services/service_overlays.h"
#include "sdk/review/review_service.h"

namespace screens_test {

void ScreenTest::SetUp() {
  GameTest::SetUp();
  engine::AudioListener::setPause(false);
  engine::RenderModule::install();
  // The overlays' providers are process-wide and outlive the engine's reset.
  static const bool installed = [] {
    installServiceOverlays();
    return true;
  }();
  (void)installed;
  setWindow(1280, 720);
}

void ScreenTest::TearDown() {
  engine::UiPointer::reset();
  engine::Screen::reset();
  GameTest::TearDown();
}

void ScreenTest::setWindow(int width, int height) {
  engine::Screen::setSize(width, height);
}

glm::vec2 ScreenTest::window() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void ScreenTest::open(const std::string& scene, int coins, int level) {
  GameManager::InitializeGame();
  SaveData::Instance->Coins = coins;
  SaveData::Instance->Level = level;
  // The values are saved before the load, so scene code that reads the stored progress finds them
  // too.
  zelko_SaveLoad::SaveProgress();
  // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for fatal
  // failures.
  ASSERT_TRUE(testing_support::loadSceneNow(scene)) << scene;
  frames(3);
  ASSERT_EQ(engine::SceneManager::activeScene().name(), scene);
}

void ScreenTest::click(const std::string& button) {
  ASSERT_EQ(engine::invokeButton(button), engine::ButtonPress::Clicked) << button;
  frames(2);
}

engine::UiDrawList ScreenTest::drawList() {
  engine::UiDrawList list;
  engine::UiLayers::paint(list);
  return list;
}

}  // namespace screens_test
