/*
 * Connects the main menu's buttons to the saved progress, the global audio pause and the scene
 * load into level selection. start() makes sure progress is loaded, then applies the saved sound
 * choice and shows the coins. The button handlers change state through Progress or GameManager and
 * refresh only what they affect on screen. A load begun by Play2() is kept in async, and update()
 * passes it on each frame with the loading panel and bar.
 */
#include "game/menus/zelko_main_menu.h"

#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/menus/interstitial_request.h"
#include "game/menus/menu_scene_load.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/records/level_records.h"

DRIVETIME_REGISTER_COMPONENT(zelko_MainMenu)

void zelko_MainMenu::fields(engine::Fields& f) {
  f("NextScene", NextScene);
  f("settingPanel", settingPanel);
  f("rewardPanel", rewardPanel);
  f("ExitDialogue", ExitDialogue);
  f("LoadingScreen", LoadingScreen);
  f("FillBar", FillBar);
  f("coinsText", coinsText);
  f("isLiveMainMenu", isLiveMainMenu);
  f("LiveMainMenuObjects", LiveMainMenuObjects);
  // The strings are the names the engine gets for these handlers, separate from the C++
  // identifiers: renaming a method does not rename its entry.
  f.method("PlayBtn", [this] { PlayBtn(); });
  f.method("Play2", [this] { Play2(); });
  f.method("ShowSetting", [this] { ShowSetting(); });
  f.method("CloseSetting", [this] { CloseSetting(); });
  f.method("ShowReward", [this] { ShowReward(); });
  f.method("CloseReward", [this] { CloseReward(); });
  f.method("soundOn", [this] { soundOn(); });
  f.method("soundOff", [this] { soundOff(); });
  f.method("selectControl", [this](const engine::MethodArg& arg) { selectControl(engine::argInt(arg)); });
  f.method("ResetSaveData", [this] { ResetSaveData(); });
  f.method("checkCoins", [this] { checkCoins(); });
  f.method("Exit", [this] { Exit(); });
}

void zelko_MainMenu::awake() {
  instance = this;
}

void zelko_MainMenu::start() {
  engine::Time::setTimeScale(1.0F);
  // Runs before the sound setting and the coins are read below, so both come from the loaded
  // record.
  if (!GameManager::Instance().Initialized) InitializeGame();
  // A level paused and left for the menu leaves the audio paused; the menu puts it back as the
  // player's sound setting says.
  engine::AudioListener::setPause(!Progress::isSoundOn());
  checkCoins();
  if (isLiveMainMenu) {
    // Empty entries in the list are passed over, so one unassigned slot does not stop the others
    // from being activated.
    for (const engine::ObjectRef& live : LiveMainMenuObjects) {
      if (live) live->setActive(true);
    }
  } else if (ExitDialogue) {
    ExitDialogue->setActive(false);
  }
}

void zelko_MainMenu::update() {
  TrackMenuLoad(async, LoadingScreen.get(), FillBar.get());
}

void zelko_MainMenu::InitializeGame() {
  GameManager::InitializeGame();
}

// Asks for the interstitial and goes straight on; Play2() is the way into level selection without
// that request.
void zelko_MainMenu::PlayBtn() {
  RequestInterstitial();
  Play2();
}

void zelko_MainMenu::Play2() {
  async = BeginMenuLoad("LevelSelection", LoadingScreen.get());
}

void zelko_MainMenu::ShowSetting() {
  if (settingPanel) settingPanel->setActive(true);
}

void zelko_MainMenu::CloseSetting() {
  if (settingPanel) settingPanel->setActive(false);
}

void zelko_MainMenu::ShowReward() {
  if (rewardPanel) rewardPanel->setActive(true);
}

void zelko_MainMenu::CloseReward() {
  if (rewardPanel) rewardPanel->setActive(false);
}

// The audio pause is the inverse of the stored setting, as in start(): sound on means not paused.
// Both must change together, or the choice would be heard only after the next start().
void zelko_MainMenu::soundOn() {
  Progress::setSoundOn(true);
  engine::AudioListener::setPause(false);
}

void zelko_MainMenu::soundOff() {
  Progress::setSoundOn(false);
  engine::AudioListener::setPause(true);
}

// Kept in GameManager for the gameplay scene, not in the progress record.
void zelko_MainMenu::selectControl(std::int32_t control) {
  GameManager::Instance().SetControlScheme(control);
}

void zelko_MainMenu::ResetSaveData() {
  Progress::reset();
  // Stars and best times are progress to the player too: a reset starts them afresh.
  LevelRecords::clear();
  // The balance on screen would otherwise go on showing the coins that were just discarded.
  checkCoins();
}

// Copies the balance into the label once; the label does not follow the record, so whatever
// changes the coins while the menu is up must call this again.
void zelko_MainMenu::checkCoins() {
  if (coinsText) coinsText->text = std::to_string(Progress::coins());
}

void zelko_MainMenu::Exit() {
  engine::Application::quit();
}
