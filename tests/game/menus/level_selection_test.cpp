/*
 * Tests the level selection menu on generated scenes, from the order of its buttons to the scene
 * load that a click begins. LevelScene turns a SceneOptions into JSON, Open loads it and runs a
 * frame, and the tests then inspect the controller's button list, press buttons by object name,
 * and read CurrentLevel and the pending load. A level is the position of its button after sorting
 * by the number in the name. Tests that need certain progress call StartProcess before Open,
 * because the controller settles which levels are open as the scene starts.
 */
#include "game/menus/zelko_level_selection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "menu_test.h"

namespace {

using engine::GameObject;

// Holds what differs between the test scenes. The constructor gives the last member a default, so
// a braced list of names, locked and playable is enough.
struct SceneOptions {
  SceneOptions(std::vector<std::string> n, bool l, int p, std::vector<std::string> off = {})
      : names(std::move(n)), locked(l), playable(p), inactive(std::move(off)) {}
  std::vector<std::string> names;  // level button object names, in sibling order
  bool locked;
  int playable;
  std::vector<std::string> inactive;  // names of buttons whose objects are inactive
};

std::string LevelScene(const SceneOptions& o) {
  nlohmann::json buttons = nlohmann::json::array();
  for (std::size_t i = 0; i < o.names.size(); ++i) {
    const bool off = std::find(o.inactive.begin(), o.inactive.end(), o.names[i]) != o.inactive.end();
    nlohmann::json button = nlohmann::json::parse(R"({"components":[{"type":"Button","interactable":true}]})");
    // Ids come from the index, not the name, so they stay unique whatever names a test picks.
    button["id"] = "b" + std::to_string(i);
    button["name"] = o.names[i];
    button["active"] = !off;
    buttons.push_back(button);
  }
  nlohmann::json scene = nlohmann::json::parse(R"({"objects":[
    {"id":"ctl","name":"LevelSelectionController","components":[{"type":"zelko_LevelSelection",
      "PreviousScene":"MainMenu","LoadingScreen":"#loading","LevelsPanel":"#panel","FillBar":"#bar","ButtonClick":"#click"}]},
    {"id":"panel","name":"LevelsPanel"},
    {"id":"loading","name":"Loading","children":[{"id":"bar","name":"Bar","components":[{"type":"Slider"}]}]},
    {"id":"click","name":"Click","components":[{"type":"AudioSource","clip":"test-click","playOnAwake":false}]},
    {"id":"back","name":"Back","components":[{"type":"Button","onClick":[
      {"target":"#ctl","component":"zelko_LevelSelection","method":"BackBtn"}]}]}]})");
  // These indices follow the order of the template above: object 0 is the controller and object 1
  // the panel. Reordering the template would patch the wrong objects.
  scene["objects"][0]["components"][0]["Locked"] = o.locked;
  scene["objects"][0]["components"][0]["PlayableLevels"] = o.playable;
  scene["objects"][1]["children"] = buttons;
  return scene.dump();
}

// Gives the names "1" up to count, so Numbers(3) yields "1", "2", "3"; a count of zero gives an
// empty list.
std::vector<std::string> Numbers(int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(std::to_string(i));
  return out;
}

class LevelSelection : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    AddClickClip();
    // Small stand-alone scenes for both destinations, so that a load started by a level button or
    // by Back can finish.
    setSceneText("PlayerSelection", R"({"objects":[{"name":"PlayerSelectionRoot"}]})");
    setSceneText("MainMenu", R"({"objects":[{"name":"MainMenuRoot"}]})");
  }
  zelko_LevelSelection& Open(const SceneOptions& o) {
    loadSceneText(LevelScene(o), "LevelSelection");
    // The frame gives the controller its start-up; the returned reference belongs to this scene
    // and should not be kept across another Open.
    frames(1);
    return *zelko_LevelSelection::instance;
  }
  // The object names of the level buttons in level order.
  static std::vector<std::string> Order(const zelko_LevelSelection& c) {
    std::vector<std::string> out;
    for (const auto& b : c.levelButtons()) out.push_back(b->gameObject().name());
    return out;
  }
  // The level numbers whose buttons are interactable.
  static std::vector<int> OpenLevelsOf(const zelko_LevelSelection& c) {
    std::vector<int> out;
    for (std::size_t p = 0; p < c.levelButtons().size(); ++p) {
      if (c.levelButtons()[p]->interactable) out.push_back(static_cast<int>(p) + 1);
    }
    return out;
  }
};

// One row of the table. The open levels run from 1 to the smallest of progress, playable levels
// and button count; when locked is false, progress drops out. With progress 9, 6 playable levels
// and 10 buttons, levels 1 to 6 are open.
struct OpenCase {
  const char* what;
  int level;
  bool locked;
  int playable;
  int buttons;
  std::vector<int> open;
};

class OpenLevels : public LevelSelection, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLevels, FollowProgressAndPlayableLevels) {
  const OpenCase& c = GetParam();
  StartProcess(0, c.level);
  zelko_LevelSelection& ctl = Open({Numbers(c.buttons), c.locked, c.playable});
  EXPECT_EQ(OpenLevelsOf(ctl), c.open) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenLevels,
    ::testing::Values(OpenCase{"fresh record", 1, true, 10, 10, {1}},
                      OpenCase{"level 4 of ten", 4, true, 6, 10, {1, 2, 3, 4}},
                      OpenCase{"progress past the playable levels", 9, true, 6, 10, {1, 2, 3, 4, 5, 6}},
                      OpenCase{"unlocked: every playable level", 1, false, 6, 10, {1, 2, 3, 4, 5, 6}},
                      OpenCase{"unlocked, more playable than buttons", 1, false, 20, 3, {1, 2, 3}},
                      OpenCase{"no playable levels", 5, true, 0, 4, {}}));

struct OrderCase {
  const char* what;
  std::vector<std::string> names;
  std::vector<std::string> order;
};

class ButtonOrder : public LevelSelection, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ButtonOrder, IsNumericAndStable) {
  const OrderCase& c = GetParam();
  StartProcess(0, 1);
  // Unlocked with 99 playable levels, so progress and limits play no part and only the order is
  // compared.
  EXPECT_EQ(Order(Open({c.names, false, 99})), c.order) << c.what;
}

// As text, "10" would come before "9". Spaces and signs are read as part of the number, giving -4,
// 1, 2, while the names themselves stay unchanged. "2" and "02" are equal, so only a stable sort
// keeps them in sibling order.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonOrder,
    ::testing::Values(OrderCase{"shuffled", {"3", "1", "2"}, {"1", "2", "3"}},
                      OrderCase{"numeric, not text", {"1", "2", "10"}, {"1", "2", "10"}},
                      OrderCase{"text order would differ", {"10", "9", "100"}, {"9", "10", "100"}},
                      OrderCase{"white space and signs", {" 2 ", "+1", "-4"}, {"-4", "+1", " 2 "}},
                      OrderCase{"equal numbers keep sibling order", {"2", "02", "1"}, {"1", "2", "02"}}));

TEST_F(LevelSelection, TheLevelIsThePositionNotTheNumberInTheName) {
  StartProcess(0, 3);
  // Sorted, the names are 1, 2, 5, so "5" takes the third place. Progress 3 opens that place,
  // whereas a level 5 would still be closed.
  Open({{"5", "1", "2"}, true, 6});
  ASSERT_EQ(engine::invokeButton("5"), engine::ButtonPress::Clicked) << "named 5, level 3, open with Level 3";
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
}

TEST_F(LevelSelection, AClickChoosesTheLevelStartsTheLoadAndPlaysTheClick) {
  StartProcess(0, 10);
  Open({{"3", "1", "2"}, true, 6});
  auto* click = GameObject::find("Click")->getComponent<engine::AudioSource>();
  ASSERT_EQ(engine::invokeButton("3"), engine::ButtonPress::Clicked);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  // The click only requests the load. Until frames run, the menu scene is still there, so its
  // click sound and loading panel can be checked.
  ASSERT_NE(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_EQ(engine::SceneManager::pendingLoad()->sceneName(), "PlayerSelection");
  EXPECT_EQ(click->playCount(), 1);
  // GameObject::find returns active objects only, so finding the panel proves that it is shown.
  EXPECT_NE(GameObject::find("Loading"), nullptr) << "the loading panel shows while the car selection loads";
  frames(2);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "PlayerSelection");
}

TEST_F(LevelSelection, AClosedLevelDoesNothing) {
  StartProcess(0, 1);
  Open({Numbers(4), true, 6});
  // Progress 1 opens only the first button, so the press on the second is refused, with no level
  // chosen and no load requested.
  EXPECT_EQ(engine::invokeButton("2"), engine::ButtonPress::NotClickable);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_EQ(engine::SceneManager::pendingLoad(), nullptr);
}

TEST_F(LevelSelection, AnInactiveButtonTakesNoLevel) {
  StartProcess(0, 10);
  SceneOptions o{{"1", "2", "3"}, true, 6, {"2"}};
  zelko_LevelSelection& ctl = Open(o);
  EXPECT_EQ(Order(ctl), (std::vector<std::string>{"1", "3"}));
  ASSERT_EQ(engine::invokeButton("3"), engine::ButtonPress::Clicked);
  // The inactive "2" is left out of the list, so "3" moves up to the second place and stands for
  // level 2.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
}

TEST_F(LevelSelection, ANameThatIsNoNumberStopsTheSetUpAndIsLogged) {
  StartProcess(0, 1);
  zelko_LevelSelection& ctl = Open({{"2", "Bonus", "1"}, true, 6});
  ASSERT_EQ(log.texts(engine::log::Level::Error).size(), 1U);
  EXPECT_NE(log.texts(engine::log::Level::Error).front().find("Bonus"), std::string::npos);
  // The list is filled before the names are read as numbers, so a bad name leaves all three
  // buttons in sibling order.
  EXPECT_EQ(Order(ctl), (std::vector<std::string>{"2", "Bonus", "1"})) << "the unsorted buttons stay";
  // No listeners and no LevelsInit: the authored interactable states stay, and a click does nothing.
  for (const auto& b : ctl.levelButtons()) {
    EXPECT_TRUE(b->interactable);
    EXPECT_EQ(b->onClick.listenerCount(), 0U);
  }
  // Clicked only says that the button took the press; without a listener nothing follows from it.
  EXPECT_EQ(engine::invokeButton("2"), engine::ButtonPress::Clicked);
  EXPECT_EQ(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
}

TEST_F(LevelSelection, ALaunchStraightIntoTheSceneLoadsTheProgress) {
  // There is no StartProcess here, so the controller itself has to get the game manager
  // initialised; the progress it then has opens level 1 only.
  zelko_LevelSelection& ctl = Open({Numbers(3), true, 6});
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_EQ(OpenLevelsOf(ctl), std::vector<int>{1});
  EXPECT_FALSE(GameObject::find("Loading")) << "hidden when the scene starts";
}

TEST_F(LevelSelection, BackButtonReturnsToThePreviousScene) {
  StartProcess();
  Open({Numbers(2), true, 6});
  // Back reaches BackBtn through the onClick entry in the scene text, and the destination comes
  // from the PreviousScene field set there.
  ASSERT_EQ(engine::invokeButton("Back"), engine::ButtonPress::Clicked);
  frames(2);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
}

TEST_F(LevelSelection, TheBackKeyWorksOnAndroidOnly) {
  for (engine::Platform platform : {engine::Platform::Desktop, engine::Platform::Android}) {
    SCOPED_TRACE(std::string(engine::Application::platformName(platform)));
    // Each round starts from a fresh engine, so the first platform's scene and key state do not
    // reach the second. The platform is chosen after the reset and before the scene opens.
    engine::Engine::reset();
    Restart();
    StartProcess();
    engine::Application::setPlatform(platform);
    Open({Numbers(2), true, 6});
    engine::Input::setKey(engine::Key::Escape, true);
    frames(1);
    const bool android = platform == engine::Platform::Android;
    // On desktop the key must leave no load pending. Stopping here on a mismatch also keeps the
    // next check from reading through a null load.
    ASSERT_EQ(engine::SceneManager::pendingLoad() != nullptr, android);
    if (android) {
      EXPECT_EQ(engine::SceneManager::pendingLoad()->sceneName(), "MainMenu");
    }
    frames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), android ? "MainMenu" : "LevelSelection");
    engine::Input::setKey(engine::Key::Escape, false);
  }
}

}  // namespace
