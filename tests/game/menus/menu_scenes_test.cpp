// The real menu scenes: they load without errors, and a player can walk through them.
#include <cmath>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "game/menus/zelko_level_selection.h"
#include "game/menus/zelko_player_selection.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "menu_test.h"

namespace {

using engine::ButtonPress;
using engine::GameObject;

// MainMenu, LevelSelection and PlayerSelection come from the shipped scene data; only Gameplay is
// replaced by a stub. Renaming an object in one of those scenes breaks the tests that look it up
// by name.
class MenuScenes : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The walk ends where the gameplay scene would begin.
    setSceneText("Gameplay", R"({"objects":[{"name":"GameplayRoot"}]})");
  }
  // A press counts only if the button can be found and is interactable, so each step of a walk
  // also proves that the player could reach it. A failed ASSERT leaves this helper only: the
  // calling test carries on, and the name in the message tells which step went wrong.
  void Click(const char* name) { ASSERT_EQ(engine::invokeButton(name), ButtonPress::Clicked) << name; }
  // Two frames finish a pending load, and the third lets the new scene's components start before
  // the test presses anything in it.
  void Arrive(const char* scene) {
    frames(2);
    ASSERT_EQ(engine::SceneManager::activeScene().name(), scene);
    frames(1);
  }
};

TEST_F(MenuScenes, LoadWithoutErrors) {
  for (const char* name : {"MainMenu", "LevelSelection", "PlayerSelection"}) {
    const engine::SceneLoader::Result r = engine::SceneLoader::loadScene(name);
    EXPECT_TRUE(r.ok()) << name << ": " << ::testing::PrintToString(r.errors);
  }
}

TEST_F(MenuScenes, TheLevelGridHasTenNumberedLevelsAndAFreshRecordOpensTheFirst) {
  StartProcess();
  ASSERT_TRUE(testing_support::loadSceneNow("LevelSelection"));
  frames(1);
  const zelko_LevelSelection& ctl = *zelko_LevelSelection::instance;
  // Stops the test here if the grid is short, before the buttons are indexed.
  ASSERT_GE(ctl.levelButtons().size(), 10U);
  EXPECT_EQ(ctl.PlayableLevels, 10);
  EXPECT_TRUE(ctl.Locked);
  // Positions count from 0 and names from 1, so position 0 must be the button "1". With a fresh
  // record at level 1 it is the only one that can be pressed.
  for (std::size_t p = 0; p < ctl.levelButtons().size(); ++p) {
    EXPECT_EQ(ctl.levelButtons()[p]->gameObject().name(), std::to_string(p + 1));
    EXPECT_EQ(ctl.levelButtons()[p]->interactable, p == 0);
  }
  frames(1);
  EXPECT_EQ(GameObject::find("Lock1"), nullptr);
  EXPECT_NE(GameObject::find("Lock2"), nullptr) << "closed levels wear the lock";
}

TEST_F(MenuScenes, TheCatalogueStartsFreeAndTheSecondCarIsWithinOneWin) {
  StartProcess();
  ASSERT_TRUE(testing_support::loadSceneNow("PlayerSelection"));
  frames(1);
  const zelko_PlayerSelection& ctl = *zelko_PlayerSelection::instance;
  // Guards the direct indexing of cars 0 and 1 below.
  ASSERT_GE(ctl.Players.size(), 4U);
  EXPECT_FALSE(ctl.Players[0].Locked);
  // The smallest win pays (50 + the first level's bonus) x 6 coins: at least 300.
  EXPECT_TRUE(ctl.Players[1].Locked);
  EXPECT_LE(ctl.Players[1].CoinsRequired, 300 + 60);
  for (std::size_t i = 1; i < ctl.Players.size(); ++i) {
    EXPECT_TRUE(ctl.Players[i].Locked) << i;
    EXPECT_GT(ctl.Players[i].CoinsRequired, 0) << i;
    EXPECT_TRUE(ctl.Players[i].PlayerObject) << i;
  }
}

TEST_F(MenuScenes, TheDisplayCarsTurnOnTheirStandAndDoNotDrive) {
  StartProcess();
  for (const auto& [scene, carName] : {std::pair{"MainMenu", "MenuCar"}, std::pair{"PlayerSelection", "DisplayCar0"}}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(testing_support::loadSceneNow(scene));
    frames(1);
    GameObject* car = GameObject::find(carName);
    ASSERT_NE(car, nullptr);
    const glm::vec3 position = car->transform().position();
    const glm::quat rotation = car->transform().rotation();
    // Long enough for a turn to show. The position must stay within a thousandth of a unit while
    // the rotation changes.
    seconds(2.0F);
    EXPECT_NEAR(glm::distance(car->transform().position(), position), 0.0F, 1e-3F) << "no physics moves it";
    // Two quaternions of opposite sign describe the same rotation, hence the absolute value. A dot
    // product of 0.9999 is a turn of about 1.6 degrees, so anything smaller counts as not turning.
    EXPECT_LT(std::abs(glm::dot(car->transform().rotation(), rotation)), 0.9999F) << "the stand turns it";
  }
}

TEST_F(MenuScenes, APlayerWalksFromTheMainMenuToTheGameplay) {
  // Level 2 opens the second level and keeps the third closed, and 400 coins cover the second car,
  // whose price the catalogue test limits to 360. Both values are relied on further down.
  StartProcess(400, 2);
  ASSERT_TRUE(testing_support::loadSceneNow("MainMenu"));
  frames(1);
  EXPECT_EQ(GameObject::find("CoinsText")->getComponent<engine::Label>()->text, "400");
  EXPECT_NE(GameObject::find("Turntable"), nullptr) << "the live background is switched on";

  // Settings: sound off and on again, the reset dialogue opens and is cancelled.
  Click("SettingsButton");
  Click("SoundOffButton");
  EXPECT_FALSE(SaveData::Instance->IsSoundOn);
  Click("SoundOnButton");
  Click("SteeringWheelButton");
  EXPECT_TRUE(GameManager::Instance().steeringControl);
  Click("ResetButton");
  Click("CancelResetButton");
  // The coins are unchanged, so opening and cancelling the dialogue did not run the reset.
  EXPECT_EQ(SaveData::Instance->Coins, 400);
  Click("RateButton");
  Click("CloseSettingsButton");
  EXPECT_EQ(GameObject::find("SettingsPanel"), nullptr);

  // The reward panel opens over the menu and closes again.
  Click("RewardButton");
  EXPECT_NE(GameObject::find("RewardWindow"), nullptr);
  Click("CloseButton");
  EXPECT_EQ(GameObject::find("RewardWindow"), nullptr);

  // The exit dialogue opens and closes without quitting.
  Click("ExitButton");
  Click("ExitNoButton");
  EXPECT_EQ(GameObject::find("ExitDialogue"), nullptr);

  Click("PlayButton");
  EXPECT_NE(GameObject::find("LoadingScreen"), nullptr);
  Arrive("LevelSelection");
  // The record stands at level 2, so button 3 is visible but refuses the press. Had it been
  // accepted, the next click would no longer start from the level scene at rest.
  EXPECT_EQ(engine::invokeButton("3"), ButtonPress::NotClickable);
  Click("2");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  Arrive("PlayerSelection");

  // Buy the second car with the coins of a first win, then play it: the buy button asks first,
  // cancelling keeps the coins, confirming buys and celebrates.
  Click("NextButton");
  // The object is found because only its label component is disabled; hiding the whole object
  // would make this lookup return null.
  EXPECT_FALSE(GameObject::find("MissingCoins")->getComponent<engine::Label>()->enabled())
      << "affordable: no shortfall shown";
  Click("BuyButton");
  Click("CancelBuyButton");
  EXPECT_EQ(SaveData::Instance->Coins, 400);
  Click("BuyButton");
  EXPECT_NE(GameObject::find("BuyConfirmDialogue"), nullptr);
  Click("ConfirmBuyButton");
  EXPECT_EQ(GameObject::find("BuyConfirmDialogue"), nullptr);
  EXPECT_NE(GameObject::find("NewCarBanner"), nullptr);
  // The exact price is left open, so it can be changed in the scene as long as the starting coins
  // still cover it.
  EXPECT_LT(SaveData::Instance->Coins, 400);
  ASSERT_GE(SaveData::Instance->Cars.size(), 2U);
  EXPECT_TRUE(SaveData::Instance->Cars[1].unlocked);
  // The scene still shows car 1 after the purchase, so playing it stores index 1.
  Click("PlayButton");
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
  Arrive("Gameplay");
}

TEST_F(MenuScenes, ResetFromTheSettingsAsksFirst) {
  StartProcess(900, 4);
  ASSERT_TRUE(testing_support::loadSceneNow("MainMenu"));
  frames(1);
  Click("SettingsButton");
  Click("ResetButton");
  Click("ConfirmResetButton");
  // The record, the dialogue and the coins label are checked without a reload, so the confirm
  // press has to update the open menu as well as the file.
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_EQ(SaveData::Instance->Level, 1);
  EXPECT_EQ(GameObject::find("ResetConfirmDialogue"), nullptr);
  EXPECT_EQ(GameObject::find("CoinsText")->getComponent<engine::Label>()->text, "0");
  EXPECT_TRUE(progressFileIsValid());
}

}  // namespace
