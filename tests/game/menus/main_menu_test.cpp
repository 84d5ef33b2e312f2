/*
 * Drives the main menu through small JSON scenes, with one frame run so that its start code takes
 * effect. Tests then press scene buttons or call the menu directly, and read the outcome from four
 * places: which objects are findable, the live record, the progress file, and engine state such as
 * the audio pause and the pending load. Most tests call StartProcess before Open so that the menu
 * finds a known record; the one that leaves it out checks that the menu loads the progress itself.
 * A reference returned by Open is good only while that scene is loaded.
 */
#include "game/menus/zelko_main_menu.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "menu_test.h"

namespace {

using engine::GameObject;

// A main menu with every field filled; `live` is isLiveMainMenu.
std::string MenuScene(bool live = true) {
  // The authored state is the opposite of what the menu should produce: the car and stand start
  // inactive, the exit dialogue starts active and the coins label holds "?". A menu that did
  // nothing at start would therefore fail the first tests. Each button carries a persistent
  // onClick entry, so invokeButton also checks that the component and method names resolve.
  std::string text = R"({"objects":[
    {"id":"menu","name":"MainMenuController","components":[{"type":"zelko_MainMenu",
      "settingPanel":"#settings","rewardPanel":"#reward","ExitDialogue":"#exit","LoadingScreen":"#loading",
      "FillBar":"#bar","coinsText":"#coins","isLiveMainMenu":LIVE,"LiveMainMenuObjects":["#car","#stand"]}]},
    {"id":"coins","name":"Coins","components":[{"type":"Label","text":"?"}]},
    {"id":"settings","name":"Settings","active":false,"children":[
      {"id":"off","name":"SoundOff","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"soundOff"}]}]},
      {"id":"on","name":"SoundOn","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"soundOn"}]}]},
      {"id":"wheel","name":"SteeringWheel","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"selectControl","arg":1}]}]},
      {"id":"arrows","name":"Arrows","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"selectControl","arg":2}]}]}]},
    {"id":"reward","name":"Reward","active":false},
    {"id":"exit","name":"Exit","active":true},
    {"id":"loading","name":"Loading","active":false,"children":[{"id":"bar","name":"Bar","components":[{"type":"Slider"}]}]},
    {"id":"car","name":"Car","active":false},
    {"id":"stand","name":"Stand","active":false},
    {"id":"play","name":"PlayButton","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"PlayBtn"}]}]}]})";
  // The search is case sensitive, so it passes over "isLiveMainMenu" and "LiveMainMenuObjects" and
  // finds the four-letter placeholder. The scene is not valid JSON until this replacement has run.
  text.replace(text.find("LIVE"), 4, live ? "true" : "false");
  return text;
}

// Each test opens its own menu, so a test can prepare the record, the audio pause or the time
// scale before the menu starts.
class MainMenu : public menus_test::MenuTest {
 protected:
  // LevelSelection gets a stub scene first, so that a play press has somewhere to go. The frame
  // must run before the menu is used, because the start code fills the label and switches the
  // objects.
  zelko_MainMenu& Open(bool live = true) {
    setSceneText("LevelSelection", R"({"objects":[{"name":"LevelSelectionRoot"}]})");
    loadSceneText(MenuScene(live), "MainMenu");
    frames(1);
    return *zelko_MainMenu::instance;
  }
  // The lookup does not return inactive objects, so null means hidden as well as absent. A
  // misspelt name would make an EXPECT_FALSE pass without testing anything.
  static bool Active(const char* name) { return GameObject::find(name) != nullptr; }
};

TEST_F(MainMenu, StartShowsTheCoinsAndSwitchesOnTheLiveObjects) {
  StartProcess(275);
  // Time is stopped beforehand, so the scale of 1 expected below has to come from opening the
  // menu.
  engine::Time::setTimeScale(0.0F);
  Open(true);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_EQ(GameObject::find("Coins")->getComponent<engine::Label>()->text, "275");
  EXPECT_TRUE(Active("Car"));
  EXPECT_TRUE(Active("Stand"));
  EXPECT_TRUE(Active("Exit")) << "with live objects the exit dialogue keeps its authored state";
}

TEST_F(MainMenu, WithoutLiveObjectsTheExitDialogueIsHidden) {
  StartProcess();
  Open(false);
  EXPECT_FALSE(Active("Exit"));
  EXPECT_FALSE(Active("Car"));
}

TEST_F(MainMenu, ALaunchStraightIntoTheMenuLoadsTheProgressOnce) {
  // StartProcess is left out on purpose here: the assertion confirms that nothing has initialised
  // the game before the menu opens.
  ASSERT_FALSE(GameManager::Instance().Initialized);
  Open();
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_EQ(GameObject::find("Coins")->getComponent<engine::Label>()->text, "0");
  EXPECT_TRUE(progressFileIsValid());
}

TEST_F(MainMenu, PanelsOpenAndClose) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  menu.ShowSetting();
  EXPECT_TRUE(Active("Settings"));
  menu.CloseSetting();
  EXPECT_FALSE(Active("Settings"));
  menu.ShowReward();
  EXPECT_TRUE(Active("Reward"));
  menu.CloseReward();
  EXPECT_FALSE(Active("Reward"));
}

TEST_F(MainMenu, SoundOffIsSavedPausesAudioAndSurvivesARestart) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  menu.ShowSetting();
  ASSERT_EQ(engine::invokeButton("SoundOff"), engine::ButtonPress::Clicked);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(progressFile()["IsSoundOn"], false);
  EXPECT_TRUE(progressFileIsValid());

  // The next launch: the splash screen starts with the audio paused.
  engine::Engine::reset();
  // The game state and the record are dropped but the data directory stays, so the saved false in
  // the file is what can tell the splash screen to pause the audio.
  Restart();
  // The pause is lifted by hand; otherwise the final check could pass on a value left over from
  // before the restart.
  engine::AudioListener::setPause(false);
  loadSceneText(R"({"objects":[{"components":[{"type":"zelko_SplashScreen","WaitTime":5}]}]})", "SplashScreen");
  frames(1);
  EXPECT_TRUE(engine::AudioListener::pause());
}

// A level paused and left for the menu leaves the audio paused; the menu restores the pause from
// the player's sound setting, whichever way it was left.
TEST_F(MainMenu, OpeningRestoresTheAudioPauseFromTheSoundSetting) {
  // All four combinations are needed. With sound on and audio paused before, for example, the menu
  // must unpause; with sound off and audio running it must pause. Keeping the earlier value would
  // fail both.
  for (const bool soundOn : {true, false}) {
    for (const bool pausedBefore : {true, false}) {
      StartProcess();
      Progress::setSoundOn(soundOn);
      engine::AudioListener::setPause(pausedBefore);
      Open();
      EXPECT_EQ(engine::AudioListener::pause(), !soundOn)
          << "sound on " << soundOn << ", paused before " << pausedBefore;
    }
  }
}

TEST_F(MainMenu, SoundOnIsSavedAndResumesAudio) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  // Sound is switched off first, so that soundOn has a pause to lift and a stored false to
  // overwrite.
  menu.soundOff();
  menu.soundOn();
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(progressFile()["IsSoundOn"], true);
  EXPECT_TRUE(SaveData::Instance->IsSoundOn);
}

TEST_F(MainMenu, ControlChoiceFollowsTheCodeAndIgnoresOthers) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  GameManager& game = GameManager::Instance();
  menu.ShowSetting();
  ASSERT_EQ(engine::invokeButton("SteeringWheel"), engine::ButtonPress::Clicked);
  EXPECT_TRUE(game.steeringControl);
  EXPECT_FALSE(game.arrowControl);
  // Only codes 1 and 2 stand for a control. The neighbours 0 and 3 and a negative code must leave
  // the earlier choice of steering alone, not clear both flags.
  for (int ignored : {0, 3, -1}) {
    menu.selectControl(ignored);
    EXPECT_TRUE(game.steeringControl) << ignored;
    EXPECT_FALSE(game.arrowControl) << ignored;
  }
  ASSERT_EQ(engine::invokeButton("Arrows"), engine::ButtonPress::Clicked);
  EXPECT_FALSE(game.steeringControl);
  EXPECT_TRUE(game.arrowControl);
  EXPECT_FALSE(progressFile().contains("steeringControl")) << "the control choice is not saved";
}

TEST_F(MainMenu, ResetLeavesAFileOfDefaultsWithAValidDigest) {
  // Coins, level, the first-time flag, the cars and, further down, the sound setting are all moved
  // off the values expected after the reset, so each file check shows a real change.
  StartProcess(900, 5);
  SaveData::Instance->FirstTime = false;
  SaveData::Instance->Cars = {PlayerCar(true), PlayerCar(true)};
  zelko_SaveLoad::SaveProgress();
  zelko_MainMenu& menu = Open();
  menu.soundOff();
  GameManager::Instance().CurrentLevel = 4;

  menu.ResetSaveData();

  const nlohmann::json file = progressFile();
  EXPECT_EQ(file["Coins"], 0);
  EXPECT_EQ(file["Level"], 1);
  EXPECT_EQ(file["FirstTime"], true) << "the next car selection builds the car list again";
  EXPECT_EQ(file["Cars"], nlohmann::json::array());
  EXPECT_EQ(file["IsSoundOn"], true);
  EXPECT_TRUE(progressFileIsValid());
  // The whole record is compared with a default one, which also covers fields not listed above.
  // The digest is copied across first because a default record does not carry the one computed on
  // saving; its validity is checked separately through the file.
  EXPECT_EQ(*SaveData::Instance, [] {
    SaveData defaults;
    defaults.hashOfSaveData = SaveData::Instance->hashOfSaveData;
    return defaults;
  }());
  EXPECT_EQ(GameObject::find("Coins")->getComponent<engine::Label>()->text, "0");
  // Neither the game state nor the audio pause is touched.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
  EXPECT_TRUE(engine::AudioListener::pause());
}

TEST_F(MainMenu, PlayLoadsTheLevelSelectionWithTheLoadingPanelAndItsBar) {
  StartProcess();
  Open();
  ASSERT_EQ(engine::invokeButton("PlayButton"), engine::ButtonPress::Clicked);
  ASSERT_NE(engine::SceneManager::pendingLoad(), nullptr) << "the load starts in the same call";
  EXPECT_EQ(engine::SceneManager::pendingLoad()->sceneName(), "LevelSelection");
  EXPECT_TRUE(Active("Loading"));
  // The load spans two frames: after the first the menu scene is still there with a full bar, and
  // after the second LevelSelection is active. Reading the bar any later would find no object.
  frames(1);
  EXPECT_FLOAT_EQ(GameObject::find("Bar")->getComponent<engine::Slider>()->normalizedValue(), 1.0F);
  frames(1);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "LevelSelection");
}

TEST_F(MainMenu, AFailedLoadHidesTheLoadingPanelAgain) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  // This must come after Open, which registers a loadable LevelSelection under the same name. The
  // unknown component type makes the load fail.
  setSceneText("LevelSelection", R"({"objects":[{"components":[{"type":"NoSuchComponent"}]}]})");
  menu.Play2();
  // One frame more than a successful load takes, so a scene change would have shown by now.
  frames(3);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
  EXPECT_FALSE(Active("Loading"));
}

TEST_F(MainMenu, ExitQuits) {
  StartProcess();
  Open().Exit();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenu, TheInstanceIsTheLiveMenuAndEmptyOnceItsSceneHasEnded) {
  StartProcess();
  zelko_MainMenu& menu = Open();
  EXPECT_EQ(zelko_MainMenu::instance.get(), &menu);
  menu.Play2();
  // The load replaces the menu's scene, so the reference `menu` must not be used after these
  // frames; only the static handle is read, and it has to report empty.
  frames(3);
  EXPECT_FALSE(zelko_MainMenu::instance);
}

}  // namespace
