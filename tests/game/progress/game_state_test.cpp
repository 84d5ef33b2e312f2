/*
 * Tests the process-wide GameManager singleton and the splash scene that loads the progress record
 * on its first frame. The direct tests call the manager and check its fields or the captured log.
 * The scene tests load a scene, step frames or seconds, then look at the manager,
 * SaveData::Instance, the audio listener and the active scene. These singletons are changed and
 * not put back by the tests themselves, so each test needs a fresh manager and no leftover record
 * when it starts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_listener.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "support/game_test.h"

namespace {

class GameState : public testing_support::GameTest {
 protected:
};

TEST_F(GameState, DefaultsBeforeAnythingElse) {
  const GameManager& g = GameManager::Instance();
  EXPECT_FALSE(g.Initialized);
  EXPECT_EQ(g.CurrentLevel, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_FALSE(g.isParked);
  EXPECT_TRUE(g.GameStatus.empty());
  EXPECT_EQ(g.Objectives, 0);
  EXPECT_FALSE(g.steeringControl);
  EXPECT_TRUE(g.arrowControl);
}

TEST_F(GameState, ControlChoiceOneTwoThreeEndsOnArrows) {
  GameManager& g = GameManager::Instance();
  g.SetControlScheme(1);
  EXPECT_TRUE(g.steeringControl);
  EXPECT_FALSE(g.arrowControl);
  // Schemes 2 and 3 are applied back to back and only the outcome of 3 is checked, so what 2
  // selects by itself is not pinned here.
  g.SetControlScheme(2);
  g.SetControlScheme(3);
  EXPECT_TRUE(g.arrowControl);
  EXPECT_FALSE(g.steeringControl);
}

TEST_F(GameState, TaskCompleteNeverGoesBelowZero) {
  GameManager& g = GameManager::Instance();
  // One objective and two completions: the first takes the count from 1 to 0, the second must
  // leave it at 0 and not at -1.
  g.Objectives = 1;
  g.TaskComplete();
  g.TaskComplete();
  EXPECT_EQ(g.Objectives, 0);
}

TEST_F(GameState, SecondLooseOnlyWarns) {
  GameManager& g = GameManager::Instance();
  g.GameLoose(0);
  EXPECT_EQ(g.GameStatus, "Loose");
  // Drops what the first call logged, so the comparison below sees the second call alone; a line
  // besides the warning fails it.
  log.clear();
  g.GameLoose(0);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[warning] Game loose being called multiple times !"});
}

constexpr const char* kSplash = R"({"objects": [
  {"id": "s", "components": [{"type": "zelko_SplashScreen", "WaitTime": 1.5}]}]})";

TEST_F(GameState, SplashLoadsProgressOnceWaitsAndLoadsTheMainMenu) {
  setSceneText("MainMenu", R"({"objects": [{"id": "menu"}]})");
  // A slowed clock, as a paused or slowed level might leave behind; the first splash frame must
  // put the scale back to 1.
  engine::Time::setTimeScale(0.25F);
  loadSceneText(kSplash, "SplashScreen");
  frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dataDir() / zelko_SaveLoad::kFileName)) << "first run writes the defaults";
  // 1.4 s is short of the 1.5 s WaitTime and 1.4 + 0.2 = 1.6 s is past it, so the two steps pin
  // the change of scene to that window.
  seconds(1.4F);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "SplashScreen");
  seconds(0.2F);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
}

TEST_F(GameState, SoundOffInTheFilePausesAudioFromTheFirstFrame) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->IsSoundOn = false;
  // Goes through the real save so that the file carries a matching digest; a hand-written file
  // would be reset to the defaults, which have sound on.
  zelko_SaveLoad::SaveProgress();
  SaveData::Instance.reset();
  loadSceneText(kSplash, "SplashScreen");
  frames(1);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(SaveData::Instance->IsSoundOn);
}

TEST_F(GameState, InitialisationRunsOncePerProcess) {
  loadSceneText(kSplash, "SplashScreen");
  frames(1);
  SaveData::Instance->Coins = 77;  // not saved: a second load would lose it
  // The splash text is registered under the name MainMenu, so loading that scene starts the splash
  // component a second time in the same process.
  setSceneText("MainMenu", kSplash);
  engine::SceneManager::loadScene("MainMenu");
  frames(2);
  EXPECT_EQ(SaveData::Instance->Coins, 77);
}

}  // namespace

namespace {

class StartAnywhere : public testing_support::GameTest, public ::testing::WithParamInterface<const char*> {
 protected:
};

// A process that starts in any scene loads the progress record once, in that scene's start.
TEST_P(StartAnywhere, LoadsProgressOnceInThatScene) {
  SaveData::Instance = std::make_unique<SaveData>();
  // 4321 differs from the default of 0 coins, so finding it after the start proves that the file
  // was read.
  SaveData::Instance->Coins = 4321;
  zelko_SaveLoad::SaveProgress();
  SaveData::Instance.reset();
  ASSERT_TRUE(testing_support::loadSceneNow(GetParam()));
  frames(2);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_EQ(SaveData::Instance->Coins, 4321);
  SaveData::Instance->Coins = 5;  // a second load would bring 4321 back
  frames(2);
  EXPECT_EQ(SaveData::Instance->Coins, 5);
}

INSTANTIATE_TEST_SUITE_P(RealScenes, StartAnywhere,
                         ::testing::Values("SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection",
                                           "Gameplay"));

}  // namespace
