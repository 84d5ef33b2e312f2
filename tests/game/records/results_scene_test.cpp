// The win panel of the real gameplay scene: its account adds up to the coins paid, the coins count
// up to them, the run's stars and time are recorded, and a faster run announces a new best.
#include <string>

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "game/gameplay/controls_hint.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/records/level_records.h"
#include "game/records/results_panel.h"
#include "game/records/run_clock.h"
#include "support/game_test.h"

namespace {

using engine::GameObject;

class WinPanel : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setSceneText("MainMenu", R"({"objects": []})");
    setSceneText("LevelSelection", R"({"objects": []})");
  }
  // Plays level 1 (one finish point) and reaches it after `drive` seconds; returns the coins paid.
  int win(float drive) {
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().CurrentPlayer = 0;
    EXPECT_TRUE(testing_support::loadSceneNow("Gameplay"));
    frames(1);
    const int before = Progress::coins();
    seconds(drive);
    GameManager::Instance().TaskComplete();
    seconds(6.0F);  // the win delay, then the panel's count-up on unscaled time
    return Progress::coins() - before;
  }
  static std::string text(const char* name) {
    const GameObject* o = GameObject::find(name);
    const auto* l = o != nullptr ? o->getComponent<engine::Label>() : nullptr;
    return l != nullptr && l->enabled() ? l->text : std::string("<hidden>");
  }
};

TEST_F(WinPanel, TheAccountAddsUpToTheCoinsPaidAndTheRunIsRecorded) {
  const int paid = win(4.0F);
  ASSERT_NE(GameObject::find("levelComplete"), nullptr) << "the success panel shows";
  ASSERT_GT(paid, 0);
  const int timeBonus = std::stoi(GameObject::find("TimeBonusText")->getComponent<engine::Label>()->text);
  const int levelBonus = std::stoi(GameObject::find("LevelBonusText")->getComponent<engine::Label>()->text);
  EXPECT_EQ(text("Multiplier"), ResultsPanel::breakdown(timeBonus, levelBonus, paid));
  EXPECT_EQ((timeBonus + levelBonus) * 6, paid);
  EXPECT_EQ(text("TotalCoinsShown"), std::to_string(paid)) << "the count-up ends on the coins paid";
  EXPECT_EQ(text("NewBest"), "<hidden>") << "a first win has no best to beat";
  const auto record = LevelRecords::find(1);
  ASSERT_TRUE(record.has_value());
  EXPECT_NEAR(record->bestTime, 4.0, 0.1);
  EXPECT_EQ(text("TimeTakenText"), formatRaceTime(RunClock::instance->elapsed()));
  EXPECT_EQ(record->stars, 3) << "most of the minute left";
}

TEST_F(WinPanel, AFasterRunAfterARestartAnnouncesANewBest) {
  (void)win(6.0F);
  GameManager::ResetForTests();
  LevelRecords::forget();  // a new process on the same data directory
  (void)win(3.0F);
  EXPECT_EQ(text("NewBest").rfind("NEW BEST!", 0), 0U) << text("NewBest");
  EXPECT_NEAR(LevelRecords::find(1)->bestTime, 3.0, 0.1);
}

}  // namespace

namespace {

// At each finish point but the last, the HUD shows the split for a few seconds: the run's time
// there and, once a best run exists, how far ahead or behind that run's split at the same point.
TEST_F(WinPanel, EachFinishPointShowsItsSplitAgainstTheBestRun) {
  struct Run {
    float toFirst;
    const char* split;  // what the HUD says at the first finish point
    engine::Color RunClock::*colour;
  };
  const Run runs[] = {
      {4.0F, "Split 1  0:04.0", &RunClock::evenColor},          // no best run yet
      {3.0F, "Split 1  0:03.0  -1.0", &RunClock::aheadColor},   // ahead of the best (and now the best)
      {5.0F, "Split 1  0:05.0  +2.0", &RunClock::behindColor},  // behind the new best
  };
  for (const Run& run : runs) {
    GameManager::ResetForTests();
    LevelRecords::forget();                    // each run in a new process on the same data directory
    GameManager::Instance().CurrentLevel = 2;  // two finish points
    GameManager::Instance().CurrentPlayer = 0;
    ASSERT_TRUE(testing_support::loadSceneNow("Gameplay"));
    seconds(run.toFirst);
    EXPECT_EQ(text("SplitTime"), "<hidden>") << "before the first finish point";
    GameManager::Instance().TaskComplete();
    frames(1);
    EXPECT_EQ(text("SplitTime"), run.split);
    EXPECT_EQ(GameObject::find("SplitTime")->getComponent<engine::Label>()->color, (*RunClock::instance).*run.colour)
        << run.split;
    seconds(3.1F);
    EXPECT_EQ(text("SplitTime"), "<hidden>") << "a split shows for three seconds";
    GameManager::Instance().TaskComplete();
    seconds(6.0F);
    EXPECT_EQ(text("SplitTime"), "<hidden>") << "the last finish point is the win panel's";
    ASSERT_TRUE(RunClock::instance->finished());
  }
  const auto best = LevelRecords::find(2);
  ASSERT_TRUE(best.has_value());
  EXPECT_NEAR(best->splits.at(0), 3.0, 0.05) << "the best run's splits are the fastest run's";
}

// The controls hint stays while the car stands, leaves once it moves, and does not come back
// when it stops again.
TEST_F(WinPanel, TheControlsHintLeavesOnceTheCarMoves) {
  GameManager::Instance().CurrentLevel = 1;
  GameManager::Instance().CurrentPlayer = 0;
  ASSERT_TRUE(testing_support::loadSceneNow("Gameplay"));
  seconds(2.0F);
  EXPECT_NE(text("ControlsHint"), "<hidden>") << "the car has not moved";
  engine::Input::setKey(engine::Key::Up, true);
  seconds(1.5F);
  engine::Input::setKey(engine::Key::Up, false);
  EXPECT_EQ(text("ControlsHint"), "<hidden>") << "the car drove off";
  seconds(4.0F);  // rolls to a stop
  EXPECT_EQ(text("ControlsHint"), "<hidden>");
}

TEST_F(WinPanel, TheFirstLevelAloneTeachesTheControlsInUse) {
  for (const int level : {1, 2}) {
    GameManager::Instance().CurrentLevel = level;
    ASSERT_TRUE(testing_support::loadSceneNow("Gameplay"));
    frames(2);
    const auto* hint = GameObject::find("ControlsHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getComponent<engine::Label>()->enabled(), level == 1) << "level " << level;
  }
  const auto* hint = GameObject::find("ControlsHint")->getComponent<ControlsHint>();
  EXPECT_EQ(hint->textFor(false, true), hint->keysText) << "a desktop player drives with the keys";
  EXPECT_EQ(hint->textFor(true, true), hint->wheelText);
  EXPECT_EQ(hint->textFor(true, false), hint->arrowsText);
}

}  // namespace
