// The win panel of the real gameplay scene: its account adds up to the coins paid, the coins count
// up to them, the run's stars and time are recorded, and a faster run announces a new best.
#include <string>

#include <gtest/gtest.h>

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
