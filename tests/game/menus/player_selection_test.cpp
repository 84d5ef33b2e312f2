/*
 * Builds car selection scenes from a table of cars and checks paging, buying, playing and the
 * stored car flags. Each scene is generated as JSON with one controller, "#ctl", that the buttons
 * call by method name. Two sources decide what is shown: the catalogue in the scene gives prices
 * and bar values, while the flags in the progress record tell which cars are owned. The first
 * visit seeds the flags from the catalogue, so tests that need other flags clear FirstTime and
 * save before opening the scene.
 */
#include "game/menus/zelko_player_selection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "menu_test.h"

namespace {

using engine::GameObject;

// One catalogue entry; the remaining fields, such as handling and acceleration, are the same for
// every car in CarScene.
struct Car {
  bool locked;
  int price;
  int speed = 50;
};

// A braced list of string-keyed pairs becomes a JSON object. The components default to an explicit
// array, because a default-constructed json would be null.
nlohmann::json Ui(const char* id, const char* name, const nlohmann::json& components = nlohmann::json::array()) {
  return {{"id", id}, {"name", name}, {"components", components}};
}

// The outer braces matter: they wrap the button in a one-element array, which is the shape that Ui
// passes on as "components".
nlohmann::json Click(const char* method) {
  return {{{"type", "Button"},
           {"onClick", {{{"target", "#ctl"}, {"component", "zelko_PlayerSelection"}, {"method", method}}}}}};
}

std::string CarScene(const std::vector<Car>& cars) {
  nlohmann::json players = nlohmann::json::array();
  nlohmann::json objects = nlohmann::json::array();
  // Index 0 gives the id "car0", the object name "Car0" and the displayed name "Car 0". Tests look
  // up the object by the second and compare the label with the third.
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const std::string id = "car" + std::to_string(i);
    objects.push_back({{"id", id}, {"name", "Car" + std::to_string(i)}});
    players.push_back({{"Name", "Car " + std::to_string(i)},
                       {"Info", "a car"},
                       {"PlayerObject", "#" + id},
                       {"Speed", cars[i].speed},
                       {"Handling", 40},
                       {"Acceleration", 100},
                       {"Locked", cars[i].locked},
                       {"CoinsRequired", cars[i].price}});
  }
  // Each value is an "#id" reference to an object added below, so an id changed in one place must
  // be changed in the other.
  const nlohmann::json selectionUi = {
      {"LoadingScreen", "#loading"},  {"FillBar", "#bar"},   {"Speed_Bar", "#speed"}, {"Handling_Bar", "#handling"},
      {"Acceleration_Bar", "#accel"}, {"InfoText", "#info"}, {"Price", "#price"},     {"buyButton", "#buy"},
      {"PlayBtn", "#play"},           {"NextBtn", "#next"},  {"PrevBtn", "#prev"}};
  objects.push_back({{"id", "ctl"},
                     {"name", "PlayerSelectionController"},
                     {"components",
                      {{{"type", "zelko_PlayerSelection"},
                        {"PreviousScene", "LevelSelection"},
                        {"Selection_UI", selectionUi},
                        {"coinsText", "#coins"},
                        {"Players", players}}}}});
  // The panel is authored active, so a test that finds it hidden shows that the controller
  // switched it off.
  objects.push_back({{"id", "loading"}, {"name", "Loading"}, {"children", {Ui("bar", "Bar", {{{"type", "Slider"}}})}}});
  for (const auto& [id, name] :
       {std::pair{"speed", "SpeedBar"}, {"handling", "HandlingBar"}, {"accel", "AccelerationBar"}}) {
    objects.push_back(Ui(id, name, {{{"type", "Image"}, {"fillMethod", "Horizontal"}}}));
  }
  for (const auto& [id, name] : {std::pair{"info", "CarName"}, {"price", "Price"}, {"coins", "Coins"}}) {
    objects.push_back(Ui(id, name, {{{"type", "Label"}}}));
  }
  objects.push_back(Ui("buy", "Buy", Click("BuyCar")));
  objects.push_back(Ui("play", "Play", Click("PlayLevel")));
  objects.push_back(Ui("next", "Next", Click("Next")));
  objects.push_back(Ui("prev", "Previous", Click("Previous")));
  objects.push_back(Ui("back", "Back", Click("BackBtn")));
  return nlohmann::json{{"objects", objects}}.dump();
}

// Car 0 is free and open, and each later price is higher. The expected coins and button states in
// the tests below are worked out from 300 and 800.
const std::vector<Car> kFourCars = {{false, 0}, {true, 300}, {true, 800}, {true, 1500}};

class PlayerSelection : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    setSceneText("Gameplay", R"({"objects":[{"name":"GameplayRoot"}]})");
    setSceneText("LevelSelection", R"({"objects":[{"name":"LevelSelectionRoot"}]})");
  }
  // Runs one frame so that the first car is already on show when the reference is returned. That
  // reference ends with the scene, so a test that opens the scene again must take a new one.
  zelko_PlayerSelection& Open(const std::vector<Car>& cars = kFourCars) {
    loadSceneText(CarScene(cars), "PlayerSelection");
    frames(1);
    return *zelko_PlayerSelection::instance;
  }
  static bool Shown(const char* name) { return GameObject::find(name) != nullptr; }
  // The lookup must succeed, so the object has to be active. A disabled label can still be read,
  // because disabling the component leaves its object findable.
  static engine::Label& LabelOf(const char* name) { return *GameObject::find(name)->getComponent<engine::Label>(); }
  static float Fill(const char* name) { return GameObject::find(name)->getComponent<engine::Image>()->fillAmount(); }
  // The stored car flags.
  [[nodiscard]] std::vector<bool> StoredFlags() const {
    std::vector<bool> out;
    // The file must exist and hold "Cars": indexing a const json does not add a missing key.
    const nlohmann::json file = progressFile();
    for (const auto& car : file["Cars"]) out.push_back(car["unlocked"].get<bool>());
    return out;
  }
};

TEST_F(PlayerSelection, TheFirstVisitSeedsTheCarFlagsLogsThemAndSaves) {
  StartProcess();
  const std::filesystem::path file = dataDir() / zelko_SaveLoad::kFileName;
  // StartProcess has already written this file. Removing it means that its return can only come
  // from a save made while the scene is created.
  std::filesystem::remove(file);
  setSceneText("PlayerSelection", CarScene({{false, 0}, {true, 100}, {true, 200}}));
  ASSERT_TRUE(testing_support::loadSceneNow("PlayerSelection"));  // created: seeded and saved
  ASSERT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  frames(1);  // the scene starts and shows car 0 without saving again
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved once, when the flags were seeded";
  zelko_SaveLoad::SaveProgress();  // the live record, as seeded, back in the file for the checks below
  EXPECT_EQ(log.count("[info] Car Lock Value :True"), 1);
  EXPECT_EQ(log.count("[info] Car Lock Value :False"), 2);
  std::vector<std::string> seeding;
  // The count above ignores order, so the lines are also collected in sequence. Searching
  // backwards from position 0 matches only at the start of a line, which makes it a prefix test.
  for (const std::string& line : log.texts(engine::log::Level::Info)) {
    if (line.rfind("Car Lock Value", 0) == 0) seeding.push_back(line);
  }
  EXPECT_EQ(seeding,
            (std::vector<std::string>{"Car Lock Value :True", "Car Lock Value :False", "Car Lock Value :False"}));
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(progressFile()["FirstTime"], false);
  EXPECT_TRUE(progressFileIsValid());
  // Car 0 shows the play button, the others their prices.
  EXPECT_TRUE(Shown("Play"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(LabelOf("Price").enabled());
}

TEST_F(PlayerSelection, ALaterVisitKeepsTheStoredFlags) {
  StartProcess();
  Open({{false, 0}, {true, 100}});
  // The stored flag now disagrees with the catalogue, where car 1 is locked. Seeding again on the
  // second visit would turn it back to false.
  SaveData::Instance->Cars[1].unlocked = true;
  zelko_SaveLoad::SaveProgress();
  // Ends the scene but not the process: without Restart the record stays, with its first-time flag
  // already cleared.
  engine::Engine::reset();
  log.clear();
  Open({{false, 0}, {true, 100}});
  EXPECT_EQ(log.count("[info] Car Lock Value :False"), 0);
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, true}));
}

TEST_F(PlayerSelection, ALaunchStraightIntoTheSceneLoadsTheProgressAndSeeds) {
  // Without StartProcess the scene itself has to initialise the game before it can seed any flags.
  zelko_PlayerSelection& ctl = Open({{false, 0}, {true, 100}});
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, false}));
  EXPECT_EQ(ctl.shownCar(), 0);
  EXPECT_TRUE(Shown("Play"));
  EXPECT_EQ(LabelOf("Coins").text, "0");
}

TEST_F(PlayerSelection, TheScreenShowsTheCarItsBarsAndLogs) {
  StartProcess(40);
  // Bars fill by value over 100: a speed of 73 gives 0.73, and the fixed handling of 40 and
  // acceleration of 100 give 0.40 and 1.0.
  Open({{false, 0, 73}, {true, 300}});
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(Shown("Car0"));
  EXPECT_FALSE(Shown("Car1"));
  EXPECT_EQ(LabelOf("CarName").text, "Car 0");
  EXPECT_EQ(LabelOf("Coins").text, "40");
  EXPECT_FLOAT_EQ(Fill("SpeedBar"), 0.73F);
  EXPECT_FLOAT_EQ(Fill("HandlingBar"), 0.40F);
  EXPECT_FLOAT_EQ(Fill("AccelerationBar"), 1.0F);
  EXPECT_TRUE(log.contains("[info] Car Current : 0"));
  EXPECT_TRUE(log.contains("[info] Car Data : True"));
}

// One stop in the four-car catalogue: the presses needed to reach it, the log line expected there
// and which paging buttons remain visible.
struct PageCase {
  int steps;  // Next presses from car 0
  const char* branch;
  bool prev;
  bool next;
};

class Paging : public PlayerSelection, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Paging, HidesTheButtonAtEachEnd) {
  const PageCase& c = GetParam();
  StartProcess();
  zelko_PlayerSelection& ctl = Open();
  for (int i = 0; i < c.steps; ++i) ctl.Next();
  EXPECT_EQ(ctl.shownCar(), c.steps);
  // Only the last info line is compared, so the branch line must be the final thing logged when a
  // car is shown. With 0 steps it comes from opening the scene.
  EXPECT_EQ(log.texts(engine::log::Level::Info).back(), c.branch);
  EXPECT_EQ(Shown("Previous"), c.prev);
  EXPECT_EQ(Shown("Next"), c.next);
  EXPECT_TRUE(Shown(("Car" + std::to_string(c.steps)).c_str()));
  EXPECT_EQ(LabelOf("CarName").text, "Car " + std::to_string(c.steps));
}

// Positions 0 and 3 are the two ends, where one button disappears; 1 and 2 are in the middle and
// keep both.
INSTANTIATE_TEST_SUITE_P(Table, Paging,
                         ::testing::Values(PageCase{0, "if", false, true}, PageCase{1, "Else", true, true},
                                           PageCase{2, "Else", true, true}, PageCase{3, "Else if", true, false}));

TEST_F(PlayerSelection, PreviousGoesBackAndTheEndsHold) {
  StartProcess();
  zelko_PlayerSelection& ctl = Open();
  ASSERT_EQ(engine::invokeButton("Next"), engine::ButtonPress::Clicked);
  ASSERT_EQ(engine::invokeButton("Previous"), engine::ButtonPress::Clicked);
  EXPECT_EQ(ctl.shownCar(), 0);
  EXPECT_EQ(engine::invokeButton("Previous"), engine::ButtonPress::NoObject) << "hidden on the first car";
  // The hidden button protects only the screen, so the method is called directly to show that the
  // index does not drop to -1.
  ctl.Previous();  // from anywhere but the button, too, the first car stays the first
  EXPECT_EQ(ctl.shownCar(), 0);
}

// A coin balance and whether it lets the player press the buy button of car 1, priced at 300.
struct PriceCase {
  int coins;
  bool interactable;
};

class BuyButton : public PlayerSelection, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BuyButton, IsInteractableOnlyWhenTheCoinsCoverThePrice) {
  StartProcess(GetParam().coins);
  zelko_PlayerSelection& ctl = Open();
  // Car 0 is owned and offers no purchase, so the test moves on to the first locked car.
  ctl.Next();
  EXPECT_TRUE(log.contains("[info] Car Data : False"));
  EXPECT_FALSE(Shown("Play")) << "hidden, not only disabled, for a locked car";
  ASSERT_TRUE(Shown("Buy"));
  EXPECT_EQ(GameObject::find("Buy")->getComponent<engine::Button>()->interactable, GetParam().interactable);
  EXPECT_TRUE(LabelOf("Price").enabled());
  EXPECT_EQ(LabelOf("Price").text, "300");
}

// Covers both sides of the limit: exactly 300 is enough and 299 is not.
INSTANTIATE_TEST_SUITE_P(Table, BuyButton,
                         ::testing::Values(PriceCase{300, true}, PriceCase{299, false}, PriceCase{0, false}));

TEST_F(PlayerSelection, BuyingLowersTheCoinsSavesAndShowsTheCarAsOwned) {
  StartProcess(350);
  zelko_PlayerSelection& ctl = Open();
  ctl.Next();
  ASSERT_EQ(engine::invokeButton("Buy"), engine::ButtonPress::Clicked);
  // 350 coins less the price of 300 leave 50, and the label, the file and the flags must agree at
  // once, without a reload.
  EXPECT_EQ(LabelOf("Coins").text, "50");
  EXPECT_EQ(progressFile()["Coins"], 50);
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(progressFileIsValid());
  EXPECT_TRUE(Shown("Play"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(LabelOf("Price").enabled());
  EXPECT_EQ(LabelOf("Price").text, "300") << "disabled, not emptied";
}

TEST_F(PlayerSelection, BuyingWithoutTheCoinsDoesNothing) {
  StartProcess(299);
  zelko_PlayerSelection& ctl = Open();
  ctl.Next();
  const nlohmann::json before = progressFile();
  EXPECT_EQ(engine::invokeButton("Buy"), engine::ButtonPress::NotClickable);
  // A direct call skips the button's interactable check, so the method has to compare coins and
  // price itself.
  ctl.BuyCar();  // nor from anywhere else: the coins never go below the price
  EXPECT_EQ(progressFile(), before);
  EXPECT_EQ(SaveData::Instance->Coins, 299);
  EXPECT_FALSE(Shown("Play"));
}

TEST_F(PlayerSelection, ACatalogueLongerThanTheStoredFlagsShowsTheRestLocked) {
  StartProcess(500);
  // Clearing the first-time flag prevents seeding, which would otherwise replace the two flags
  // with one for each of the four cars.
  SaveData::Instance->FirstTime = false;
  SaveData::Instance->Cars = {PlayerCar(true), PlayerCar(true)};
  zelko_SaveLoad::SaveProgress();
  zelko_PlayerSelection& ctl = Open();
  ctl.Next();
  EXPECT_TRUE(Shown("Play")) << "car 1 has a flag";
  ctl.Next();
  EXPECT_TRUE(log.contains("[info] Car Data : False")) << "car 2 has none: locked";
  ASSERT_TRUE(Shown("Buy"));
  EXPECT_EQ(engine::invokeButton("Buy"), engine::ButtonPress::NotClickable) << "800 is more than 500";
  SaveData::Instance->Coins = 800;
  // The coins were changed behind the controller's back, so the button keeps its old state until
  // the car is evaluated again. 800 then just meets the price of car 2.
  ctl.GetPlayerInfo();
  ASSERT_EQ(engine::invokeButton("Buy"), engine::ButtonPress::Clicked);
  // Buying index 2 extends the list from two flags to three, not to the catalogue's four; car 3
  // still has none and so counts as locked.
  EXPECT_EQ(StoredFlags(), (std::vector<bool>{true, true, true})) << "the list grows to the bought car";
  EXPECT_TRUE(Shown("Play"));
  ctl.Next();
  EXPECT_TRUE(Shown("Buy")) << "car 3 is still locked";
}

TEST_F(PlayerSelection, ACatalogueShorterThanTheStoredFlagsIgnoresTheRest) {
  StartProcess();
  SaveData::Instance->FirstTime = false;
  SaveData::Instance->Cars = {PlayerCar(true), PlayerCar(false), PlayerCar(true), PlayerCar(true)};
  zelko_SaveLoad::SaveProgress();
  zelko_PlayerSelection& ctl = Open({{false, 0}, {true, 10}});
  ctl.Next();
  // The catalogue ends at car 1, so this second press must hold there, although the record has
  // flags for indices 2 and 3. Those extra flags are kept, not trimmed.
  ctl.Next();
  EXPECT_EQ(ctl.shownCar(), 1);
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_EQ(StoredFlags().size(), 4U);
}

TEST_F(PlayerSelection, PlayChoosesTheShownCarAndLoadsTheGameplayWithTheLoadingPanel) {
  StartProcess(5000);
  zelko_PlayerSelection& ctl = Open();
  GameManager::Instance().CurrentLevel = 7;
  ctl.Next();
  ctl.Next();
  // Car 2 costs 800 and has to be bought first, since the play button is hidden for a locked car.
  ctl.BuyCar();
  ASSERT_EQ(engine::invokeButton("Play"), engine::ButtonPress::Clicked);
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
  // The level chosen on the previous screen must pass through untouched while only the car is set.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 7);
  ASSERT_NE(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_EQ(engine::SceneManager::pendingLoad()->sceneName(), "Gameplay");
  EXPECT_TRUE(Shown("Loading"));
  // The bar is read after the first frame, while this scene still exists; the second frame
  // replaces it with the gameplay.
  frames(1);
  EXPECT_FLOAT_EQ(GameObject::find("Bar")->getComponent<engine::Slider>()->normalizedValue(), 1.0F);
  frames(1);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Gameplay");
}

TEST_F(PlayerSelection, ComingBackShowsTheFirstCarAgain) {
  StartProcess(5000);
  // Moves to car 1 before leaving, so that a remembered position would show up as 1 on return.
  Open().Next();
  ASSERT_EQ(engine::invokeButton("Back"), engine::ButtonPress::Clicked);
  frames(2);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "LevelSelection");
  // A new controller is created with the scene, and it starts from the first car again.
  EXPECT_EQ(Open().shownCar(), 0);
  EXPECT_TRUE(Shown("Car0"));
}

}  // namespace
