// The real gameplay scene: what its author must provide, its controls' bindings, and the autopilot
// winning its levels headless on the fixed frame time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "game/driving/driving_hud.h"
#include "game/gameplay/animal_activator.h"
#include "game/gameplay/loss_reason.h"
#include "game/gameplay/train.h"
#include "game/gameplay/zelko_fail.h"
#include "game/gameplay/zelko_finish.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "support/game_test.h"

namespace {

using engine::GameObject;

class GameplaySceneTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setSceneText("MainMenu", R"({"objects": []})");
    setSceneText("LevelSelection", R"({"objects": []})");
  }

  zelko_GameController* start(int level, int car) {
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().CurrentPlayer = car;
    const bool loaded = testing_support::loadSceneNow("Gameplay");
    EXPECT_TRUE(loaded) << ::testing::PrintToString(log.lines());
    if (!loaded) return nullptr;
    frames(1);
    return zelko_GameController::instance;
  }

  // Drives the chosen car with its autopilot towards the current finish point (and brakes for the
  // one after it) every frame, until the level is won or lost or `limit` seconds of game time pass.
  // Returns whether the level was won.
  bool autopilot(zelko_GameController& c, float limit) {
    const double until = engine::Time::time() + limit;
    const auto& objectives = c.Levels[static_cast<std::size_t>(c.currentLevelNumber() - 1)].Objectives;
    while (engine::Time::time() < until) {
      if (c.Game_Elements.LevelComplete->activeSelf()) return true;
      if (c.Game_Elements.continueScreen->activeSelf() || !GameManager::Instance().GameStatus.empty()) return false;
      GameObject* car = c.chosenCar();
      auto* controls = car != nullptr ? car->getComponent<engine::DrivingControls>() : nullptr;
      if (controls == nullptr) {
        ADD_FAILURE() << "the chosen car has no driving controls";
        return false;
      }
      controls->setAutopilot(true);
      const int current = c.finishCount() - 1;
      if (const Objectives_Info* o = c.currentObjective(); o != nullptr && o->FinishPoint) {
        controls->setAutopilotTarget(o->FinishPoint->transform().position());
        const auto next = static_cast<std::size_t>(current + 1);
        if (next < objectives.size() && objectives[next].FinishPoint) {
          controls->setAutopilotNextTarget(objectives[next].FinishPoint->transform().position());
        }
      }
      frames(1);
    }
    return c.Game_Elements.LevelComplete->activeSelf();
  }
};

TEST_F(GameplaySceneTest, TheSceneHoldsTenLevelsOfGrowingDifficulty) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
  EXPECT_TRUE(zelko_GameController::CheckScene(loaded.roots).empty());
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);

  EXPECT_EQ(c->PlayableLevels, 10);
  ASSERT_EQ(c->Levels.size(), 10U);
  EXPECT_EQ(c->LevelBonus.size(), 10U);
  EXPECT_NE(GameObject::find("SFXController"), nullptr);
  EXPECT_EQ(GameObject::findWithTag("GameController"), &c->gameObject());

  // Before set-up destroys the other levels, every level as authored (read from a second copy).
  int timed = 0;
  int untimed = 0;
  int withRewards = 0;
  std::size_t lastObjectives = 0;
  for (std::size_t i = 0; i < c->Levels.size(); ++i) {
    const Level_Data& l = c->Levels[i];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    ASSERT_FALSE(l.playerCar.empty());
    EXPECT_GE(l.Objectives.size(), 1U);
    EXPECT_LE(l.Objectives.size(), 5U);
    EXPECT_GE(l.Objectives.size(), lastObjectives);
    lastObjectives = l.Objectives.size();
    (l.isTimeBased ? timed : untimed) += 1;
    if (l.GiveReward) {
      ++withRewards;
      EXPECT_FALSE(l.RewardLevels.empty());
    }
    EXPECT_GE(l.Minutes, 0);
    EXPECT_LE(l.Minutes, 60);
    EXPECT_GE(l.Seconds, 10);
    EXPECT_LE(l.Seconds, 60);
    for (const auto& o : l.Objectives) EXPECT_FALSE(o.Instruction.empty());
  }
  EXPECT_GT(timed, untimed);
  EXPECT_GE(untimed, 1);
  EXPECT_GE(withRewards, 2);

  // The cars: one per catalogue car, each a tagged, braked-through-its-body car.
  ASSERT_GE(c->playableCars.size(), 4U);
  std::set<int> speeds;
  for (const auto& car : c->playableCars) {
    ASSERT_TRUE(car);
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_NE(car->getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(car->getComponent<engine::CarController>(), nullptr);
    EXPECT_NE(car->getComponent<engine::DrivingControls>(), nullptr);
    speeds.insert(car->getComponent<engine::CarController>()->Speed);
  }
  EXPECT_GE(speeds.size(), 3U);  // clearly different cars

  auto* animals = GameObject::findObjectOfType<AnimalActivator>();
  ASSERT_NE(animals, nullptr);
  EXPECT_EQ(animals->animals.size(), 10U);
  EXPECT_TRUE(animals->animals[0]->activeSelf());
}

TEST_F(GameplaySceneTest, EveryLevelHasFinishVolumesAndSeveralHaveFailZones) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
  std::map<std::string, GameObject*> levels;
  for (const auto& root : loaded.roots) {
    if (root->name().rfind("Level", 0) == 0) levels[root->name()] = root.get();
  }
  ASSERT_EQ(levels.size(), 10U);
  int withFailZones = 0;
  int trains = 0;
  std::set<std::string> kinds;
  for (const auto& [name, level] : levels) {
    SCOPED_TRACE(name);
    auto finishes = level->getComponentsInChildren<zelko_Finish>(true);
    EXPECT_GE(finishes.size(), 1U);
    for (auto* f : finishes) {
      auto* box = f->gameObject().getComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger);
    }
    auto fails = level->getComponentsInChildren<zelko_Fail>(true);
    if (!fails.empty()) ++withFailZones;
    for (auto* f : fails) {
      EXPECT_TRUE(f->gameObject().getComponent<engine::BoxCollider>()->isTrigger);
      kinds.insert(f->gameObject().name().substr(0, 4));
    }
    trains += static_cast<int>(level->getComponentsInChildren<Train>(true).size());
    EXPECT_NE(level->transform().find("SpawnPoint"), nullptr);
  }
  EXPECT_GE(withFailZones, 5);
  EXPECT_EQ(kinds, (std::set<std::string>{"Clif", "Rail", "Wate"}));
  EXPECT_GE(trains, 3);
}

TEST_F(GameplaySceneTest, EveryControlIsBoundToTheLevelController) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  int bound = 0;
  for (auto* b : GameObject::findObjectsOfType<engine::Button>(true)) {
    SCOPED_TRACE(b->gameObject().name());
    EXPECT_NE(b->gameObject().getComponent<engine::RectTransform>(), nullptr);
    EXPECT_FALSE(b->onClick.bindings().empty());
    for (const auto& binding : b->onClick.bindings()) {
      if (binding.component == "zelko_GameController") {
        ++bound;
        EXPECT_EQ(binding.target.get(), &c->gameObject());
      }
    }
  }
  EXPECT_GE(bound, 10);
}

TEST_F(GameplaySceneTest, ThePauseButtonShowsThePausePanelAndResumeHidesIt) {
  auto* c = start(2, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(engine::invokeButton("PauseButton"), engine::ButtonPress::Clicked);
  EXPECT_TRUE(c->Game_Elements.PauseMenu->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  EXPECT_EQ(engine::invokeButton("ResumeButton"), engine::ButtonPress::Clicked);
  EXPECT_FALSE(c->Game_Elements.PauseMenu->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
}

// Without a loaded video the doubled-coins button is no dead end: it stays, and the panel says why
// nothing happened.
TEST_F(GameplaySceneTest, WithNoVideoTheDoubledCoinsButtonStaysAndThePanelSaysSo) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  GameManager::Instance().TaskComplete();
  seconds(3.0F);
  ASSERT_TRUE(c->Game_Elements.LevelComplete->activeSelf());
  ASSERT_TRUE(c->Game_Elements.doubleCoinsButton->activeSelf());
  const int coins = SaveData::Instance->Coins;
  EXPECT_EQ(engine::invokeButton("DoubleCoinsButton"), engine::ButtonPress::Clicked);
  EXPECT_TRUE(c->Game_Elements.doubleCoinsButton->activeSelf());
  EXPECT_TRUE(c->Game_Elements.LevelComplete->activeSelf());
  GameObject* message = GameObject::find("NoVideoText");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_NE(message->getComponent<engine::Label>()->text.find("No video is available yet"), std::string::npos);
  EXPECT_EQ(SaveData::Instance->Coins, coins);
}

// The doubled-coins button and its message sit on the win panel (which is wholly on screen) from
// 4:3 to 21:9, clear of the panel's other buttons.
TEST_F(GameplaySceneTest, TheDoubledCoinsButtonSitsOnTheWinPanelAtEveryAspectRatio) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  c->Game_Elements.LevelComplete->setActive(true);
  c->Game_Elements.doubleCoinsButton->setActive(true);
  c->NoVideoText->setActive(true);
  const auto rectOf = [](const char* name, const glm::vec2& window) {
    return GameObject::find(name)->getComponent<engine::RectTransform>()->screenRect(window);
  };
  for (const glm::vec2 window : {glm::vec2{1024, 768}, glm::vec2{1280, 720}, glm::vec2{1920, 1080},
                                 glm::vec2{2560, 1080}, glm::vec2{3440, 1440}, glm::vec2{800, 600}}) {
    const std::string at =
        std::to_string(static_cast<int>(window.x)) + "x" + std::to_string(static_cast<int>(window.y));
    const engine::UiRect panel = rectOf("levelCompleteBox", window);
    EXPECT_GE(panel.min.x, 0.0F) << at;
    EXPECT_GE(panel.min.y, 0.0F) << at;
    EXPECT_LE(panel.max().x, window.x) << at;
    EXPECT_LE(panel.max().y, window.y) << at;
    for (const char* name : {"DoubleCoinsButton", "NoVideoText"}) {
      const engine::UiRect r = rectOf(name, window);
      EXPECT_GE(r.min.x, panel.min.x) << name << " at " << at;
      EXPECT_GE(r.min.y, panel.min.y) << name << " at " << at;
      EXPECT_LE(r.max().x, panel.max().x) << name << " at " << at;
      EXPECT_LE(r.max().y, panel.max().y) << name << " at " << at;
      for (const char* other : {"NextButton", "CompleteRetryButton", "CompleteMenuButton"}) {
        const engine::UiRect o = rectOf(other, window);
        const bool apart = r.max().x <= o.min.x || o.max().x <= r.min.x || r.max().y <= o.min.y || o.max().y <= r.min.y;
        EXPECT_TRUE(apart) << name << " overlaps " << other << " at " << at;
      }
    }
  }
}

// The HUD finds the game's finish volumes and nitro boost by type: one renamed or rewritten away
// from those types fails here rather than blanking the HUD.
TEST_F(GameplaySceneTest, TheHudPointsAtTheCurrentFinishPointAndShowsTheNitro) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  frames(2);
  const auto* hud = GameObject::findObjectOfType<DrivingHud>();
  ASSERT_NE(hud, nullptr);
  const DrivingHud::Reading& r = hud->reading();
  ASSERT_TRUE(r.hasCar);
  ASSERT_TRUE(r.hasTarget);
  const Objectives_Info* o = c->currentObjective();
  ASSERT_TRUE(o != nullptr && o->FinishPoint);
  // The volume sits on the finish point (a little above its ground).
  const glm::vec3 finish = o->FinishPoint->transform().position();
  EXPECT_LT(glm::length(glm::vec2(r.targetPosition.x - finish.x, r.targetPosition.z - finish.z)), 1.0F);
  EXPECT_GT(r.nitro, 0.9F) << "a full nitro reserve at the start";
  EXPECT_GT(r.topSpeedKmh, 100.0F);
}

// The railway level's through train crosses the road at the level crossing: a car standing on the
// track in its way is hit, and that loses the level as the railway's fail zone does.
TEST_F(GameplaySceneTest, TheTrainHittingTheCarLosesTheLevel) {
  auto* c = start(4, 0);
  ASSERT_NE(c, nullptr);
  Train* through = nullptr;
  for (auto* t : GameObject::findObjectsOfType<Train>()) {
    if (t->startDelay <= 0.0F) through = t;
  }
  ASSERT_NE(through, nullptr);
  const glm::vec3 ahead = through->transform().position() + through->transform().forward() * 40.0F;
  auto* car = c->chosenCar()->getComponent<engine::CarController>();
  car->reviveAt(ahead + glm::vec3(0.0F, 0.6F, 0.0F), glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
  car->stop();
  seconds(3.0F);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

// A player with the keyboard and no finesse: hold up, steer (left or right key) towards the column,
// and brake when it comes near at speed. Every level is won so, on the first car.
TEST_F(GameplaySceneTest, ASimpleKeyboardDriverWinsEveryLevel) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine::Engine::reset();
    GameManager::ResetForTests();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = level;
    zelko_SaveLoad::SaveProgress();
    SaveData::Instance.reset();
    auto* c = start(level, 0);
    ASSERT_NE(c, nullptr);
    const double until = engine::Time::time() + c->OriginalTime + 5.0F;
    bool won = false;
    while (engine::Time::time() < until && !won) {
      won = c->Game_Elements.LevelComplete->activeSelf();
      if (c->Game_Elements.continueScreen->activeSelf() || !GameManager::Instance().GameStatus.empty()) break;
      const Objectives_Info* o = c->currentObjective();
      GameObject* car = c->chosenCar();
      const auto* controller = car->getComponent<engine::CarController>();
      bool up = true;
      bool down = false;
      bool left = false;
      bool right = false;
      if (o != nullptr && o->FinishPoint) {
        const glm::vec3 to = o->FinishPoint->transform().position() - car->transform().position();
        const glm::vec3 local = glm::inverse(car->transform().rotation()) * glm::vec3(to.x, 0.0F, to.z);
        const float angle = glm::degrees(std::atan2(local.x, local.z));
        left = angle < -3.0F;
        right = angle > 3.0F;
        const float dist = glm::length(glm::vec2(to.x, to.z));
        // Braking from where it would take the car down to about 50 km/h at the column.
        const float v = controller->currentSpeed() / 3.6F;
        if (controller->currentSpeed() > 50.0F && dist < (v * v - 14.0F * 14.0F) / (2.0F * 7.0F) + 8.0F) {
          up = false;
          down = true;
        }
      }
      engine::Input::setKey(engine::Key::Up, up);
      engine::Input::setKey(engine::Key::Down, down);
      engine::Input::setKey(engine::Key::Left, left);
      engine::Input::setKey(engine::Key::Right, right);
      frames(1);
    }
    for (auto k : {engine::Key::Up, engine::Key::Down, engine::Key::Left, engine::Key::Right})
      engine::Input::setKey(k, false);
    EXPECT_TRUE(won || c->Game_Elements.LevelComplete->activeSelf())
        << "time left " << c->LevelTime << ", objectives left " << GameManager::Instance().Objectives << ", the car at "
        << c->chosenCar()->transform().position().x << ", " << c->chosenCar()->transform().position().z;
    std::printf("keyboard, level %d: %s with %.0f of %.0f s left\n", level, won ? "won" : "not won", c->LevelTime,
                c->OriginalTime);
  }
}

TEST_F(GameplaySceneTest, TheAutopilotWinsLevelOne) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(autopilot(*c, 90.0F)) << "time left " << c->LevelTime;
  EXPECT_EQ(SaveData::Instance->Level, 2);
  EXPECT_GT(SaveData::Instance->Coins, 0);
}

// Every level on every car: the autopilot wins within the level's time, is paid the coins of the
// time it had left, opens the next level and the progress file says so.
TEST_F(GameplaySceneTest, TheAutopilotWinsEveryLevel) {
  int cars = 0;
  {
    auto loaded = engine::SceneLoader::loadScene("Gameplay");
    ASSERT_TRUE(loaded.ok());
    for (const auto& root : loaded.roots) cars += root->compareTag("Player") ? 1 : 0;
  }
  ASSERT_GE(cars, 4);
  for (int level = 1; level <= 10; ++level) {
    for (int car = 0; car < cars; ++car) {
      SCOPED_TRACE("level " + std::to_string(level) + ", car " + std::to_string(car));
      engine::Engine::reset();
      GameManager::ResetForTests();
      SaveData::Instance = std::make_unique<SaveData>();
      SaveData::Instance->Level = level;
      SaveData::Instance->Coins = 0;
      zelko_SaveLoad::SaveProgress();
      SaveData::Instance.reset();

      auto* c = start(level, car);
      ASSERT_NE(c, nullptr);
      const float time = c->OriginalTime;
      const bool won = autopilot(*c, time + 5.0F);
      const glm::vec3 at = c->chosenCar()->transform().position();
      EXPECT_TRUE(won) << "time left " << c->LevelTime << ", objectives left " << GameManager::Instance().Objectives
                       << ", the car at " << at.x << ", " << at.z;
      EXPECT_EQ(SaveData::Instance->Coins, c->timeBonus());
      EXPECT_EQ(SaveData::Instance->Level, level + 1);
      // Not a photo finish: a timed level leaves the autopilot at least 15 % of its time.
      if (c->Levels[static_cast<std::size_t>(level - 1)].isTimeBased) {
        EXPECT_GE(c->LevelTime, 0.15F * time);
      }
      auto saved = std::make_unique<SaveData>();
      std::swap(saved, SaveData::Instance);
      zelko_SaveLoad::LoadProgress();
      EXPECT_EQ(SaveData::Instance->Level, level + 1);
      EXPECT_EQ(SaveData::Instance->Coins, c->timeBonus());
      std::swap(saved, SaveData::Instance);
      std::printf("level %d, car %d: won with %.0f of %.0f s left, %d coins\n", level, car, c->LevelTime, time,
                  c->timeBonus());
    }
  }
}

}  // namespace

namespace {

using engine::Input;
using engine::Key;

class LevelFlowTest : public GameplaySceneTest {
 protected:
  static zelko_GameController& controller() { return *zelko_GameController::instance; }
  static std::string labelText(const char* name) { return GameObject::find(name)->getComponent<engine::Label>()->text; }
  static bool shown(const char* name) {
    GameObject* o = GameObject::find(name);
    return o != nullptr && o->activeInHierarchy();
  }
  // Wins the current level by completing every objective left.
  static void winNow() {
    while (GameManager::Instance().Objectives > 0) GameManager::Instance().TaskComplete();
  }
  // The level's water, or nullptr when it has none.
  static zelko_Fail* water() {
    zelko_Fail* found = nullptr;
    for (auto* f : GameObject::findObjectsOfType<zelko_Fail>()) {
      if (f->Reason == LossReason::Water) found = f;
    }
    return found;
  }
};

// The ending turns off every way of driving: keys held through the loss delay move the car no more.
TEST_F(LevelFlowTest, KeysDoNotDriveTheCarDuringTheEnding) {
  auto* c = start(2, 0);
  ASSERT_NE(c, nullptr);
  seconds(1.0F);  // settle on the wheels
  GameObject* car = c->chosenCar();
  Input::setKey(Key::Up, true);
  GameManager::Instance().GameLoose(0);
  const glm::vec3 at = car->transform().position();
  seconds(1.4F);  // the loss delay is 1.5 s
  Input::setKey(Key::Up, false);
  EXPECT_LT(glm::distance(car->transform().position(), at), 0.3F);
  EXPECT_FALSE(car->getComponent<engine::DrivingControls>()->enabled());
}

// On a win or loss panel back (Escape) and the pause control do nothing: no pause menu opens
// under the panel and the ended world stays still. The HUD's pause and back-on-the-road buttons
// are gone under the panel, and come back with a revive.
TEST_F(LevelFlowTest, BackAndPauseDoNothingOnTheEndPanels) {
  for (const bool win : {true, false}) {
    auto* c = start(2, 0);
    ASSERT_NE(c, nullptr);
    if (win)
      winNow();
    else
      GameManager::Instance().GameLoose(0);
    seconds(3.0F);
    ASSERT_TRUE(win ? c->Game_Elements.LevelComplete->activeSelf() : c->Game_Elements.continueScreen->activeSelf());
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
    // One press and release of the back key, as the backend feeds it.
    Input::beginFrame();
    Input::setKey(Key::Escape, true);
    frames(1);
    Input::beginFrame();
    Input::setKey(Key::Escape, false);
    frames(1);
    Input::beginFrame();
    EXPECT_NE(engine::invokeButton("PauseButton"), engine::ButtonPress::Clicked) << "win " << win;
    EXPECT_FALSE(c->Game_Elements.backOnRoadButton->activeInHierarchy()) << "win " << win;
    c->ResumeGame();
    EXPECT_FALSE(c->Game_Elements.PauseMenu->activeSelf()) << "win " << win;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F) << "win " << win;
    if (!win) {
      c->reviveMe();
      EXPECT_TRUE(c->Game_Elements.backOnRoadButton->activeInHierarchy());
      EXPECT_EQ(engine::invokeButton("BackOnRoadButton"), engine::ButtonPress::Clicked);
    }
  }
}

// A finish reached after the clock ran out changes nothing: after a revive the objectives left
// are what they were and the clock runs on.
TEST_F(LevelFlowTest, AFinishAfterTheLevelEndedCountsForNothing) {
  auto* c = start(1, 0);
  ASSERT_NE(c, nullptr);
  const int objectives = GameManager::Instance().Objectives;
  c->LevelTime = 1.0F;
  seconds(1.1F);
  ASSERT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose);
  GameManager::Instance().TaskComplete();
  EXPECT_EQ(GameManager::Instance().Objectives, objectives);
  seconds(3.0F);
  c->reviveMe();
  const float left = c->LevelTime;
  seconds(2.1F);
  EXPECT_EQ(GameManager::Instance().Objectives, objectives);
  EXPECT_LE(c->LevelTime, left - 2.0F);
}

// "Next level" on the last level says every level is done and leads back to the main menu.
TEST_F(LevelFlowTest, NextLevelOnTheLastLevelShowsAllLevelsComplete) {
  auto* c = start(10, 0);
  ASSERT_NE(c, nullptr);
  winNow();
  seconds(3.0F);
  ASSERT_TRUE(c->Game_Elements.LevelComplete->activeSelf());
  EXPECT_EQ(engine::invokeButton("NextButton"), engine::ButtonPress::Clicked);
  EXPECT_EQ(engine::SceneManager::pendingLoad(), nullptr);
  EXPECT_FALSE(c->Game_Elements.LevelComplete->activeSelf());
  EXPECT_TRUE(shown("AllLevelsComplete"));
  EXPECT_EQ(engine::invokeButton("AllLevelsMenuButton"), engine::ButtonPress::Clicked);
  frames(3);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
}

// Leaving the level, falling through its ground, sinking in water: each a loss, and the panels say
// which.
TEST_F(LevelFlowTest, EveryLossSaysWhy) {
  struct Case {
    const char* name;
    int level;
    std::function<void(zelko_GameController&)> lose;
    LossReason reason;
    const char* text;
  };
  const Case cases[] = {
      {"time up", 1, [](zelko_GameController& c) { c.LevelTime = 1.0F; }, LossReason::TimeUp, "Time is up."},
      {"beyond the edge", 3,
       [](zelko_GameController& c) { c.chosenCar()->transform().setPosition(c.bounds().max() + glm::vec3(10, 0, 10)); },
       LossReason::OutOfBounds, "You left the level."},
      {"below the ground", 3,
       [](zelko_GameController& c) {
         c.chosenCar()->transform().setPosition(glm::vec3(c.chosenCar()->transform().position().x,
                                                          c.bounds().min().y - 10.0F,
                                                          c.chosenCar()->transform().position().z));
       },
       LossReason::OutOfBounds, "You left the level."},
      {"cliff", 0,
       [](zelko_GameController&) { GameManager::Instance().GameLoose(static_cast<int>(LossReason::Cliff)); },
       LossReason::Cliff, "You drove off a cliff."},
      {"railway", 0,
       [](zelko_GameController&) { GameManager::Instance().GameLoose(static_cast<int>(LossReason::Railway)); },
       LossReason::Railway, "You drove onto the railway."},
  };
  for (const Case& k : cases) {
    auto* c = start(k.level > 0 ? k.level : 2, 0);
    ASSERT_NE(c, nullptr);
    seconds(0.5F);
    k.lose(*c);
    seconds(4.0F);
    EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose) << k.name;
    EXPECT_EQ(c->lossReason(), static_cast<int>(k.reason)) << k.name;
    EXPECT_TRUE(c->Game_Elements.continueScreen->activeSelf()) << k.name;
    EXPECT_EQ(labelText("ContinueReasonText"), k.text) << k.name;
    c->levelFail();
    EXPECT_EQ(labelText("FailReasonText"), k.text) << k.name;
  }
}

// Water is no floor: the car that drives in slows, goes under, and then the level is lost.
TEST_F(LevelFlowTest, TheCarSinksInWaterAndThenTheLevelIsLost) {
  auto* c = start(3, 0);
  ASSERT_NE(c, nullptr);
  zelko_Fail* water = LevelFlowTest::water();
  ASSERT_NE(water, nullptr);
  GameObject* car = c->chosenCar();
  const glm::vec3 surface = water->transform().position();
  car->transform().setPosition(surface + glm::vec3(0.0F, 0.6F, 0.0F));
  frames(3);
  ASSERT_TRUE(water->sinking());
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty()) << "not lost while it sinks";
  seconds(water->SinkSeconds + 0.1F);
  EXPECT_LT(car->transform().position().y, surface.y - 1.0F);
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose);
  EXPECT_EQ(c->lossReason(), static_cast<int>(LossReason::Water));
}

// A car taken out of the water while it sinks (back on the road) drives on; the level goes on.
TEST_F(LevelFlowTest, ACarTakenOutOfTheWaterDrivesOn) {
  auto* c = start(3, 0);
  ASSERT_NE(c, nullptr);
  zelko_Fail* water = LevelFlowTest::water();
  ASSERT_NE(water, nullptr);
  GameObject* car = c->chosenCar();
  const glm::vec3 spawn = car->transform().position();
  car->transform().setPosition(water->transform().position() + glm::vec3(0.0F, 0.6F, 0.0F));
  seconds(water->SinkSeconds * 0.6F);
  ASSERT_TRUE(water->sinking());
  car->transform().setPosition(spawn);
  seconds(water->SinkSeconds + 0.5F);
  EXPECT_FALSE(water->sinking());
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
  EXPECT_FALSE(car->getComponent<engine::Rigidbody>()->isKinematic());
}

}  // namespace
