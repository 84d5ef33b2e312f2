/*
 * Plays a small five-level gameplay scene and checks what set-up, countdown, objectives, endings,
 * payouts, revive, pause and leaving do to the panels, the game clock and the saved record. A
 * level test calls play(), which puts the chosen level and car on the GameManager, loads the scene
 * and runs one frame; it then drives the level with TaskComplete(), GameLoose() or a handler and
 * lets frames pass. Delays and ticks follow game time at 60 frames a second, so frame counts are
 * chosen to land just before or just after an event. GameManager and SaveData are shared state, so
 * a test that needs a certain record on file saves it and drops the one in memory before play().
 * The last two suites cut a piece out of the scene's JSON, once to play it and once only to check
 * it.
 */
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/progress/zelko_save_load.h"
#include "level_fixture.h"

namespace gameplay_test {
namespace {

using engine::GameObject;

// The countdown text's colour from 00:15 down; green is 235/255 and blue 4/255, written out as
// floats so that the comparison is exact.
constexpr engine::Color kYellow{1.0F, 0.92156863F, 0.015686275F, 1.0F};

// Returns a reference into the label itself, so it is good only while that label lives.
const std::string& labelText(const engine::ComponentRef<engine::Label>& l) {
  return l->text;
}

// A fresh record read back from the progress file, as the next run of the game would see it.
SaveData savedRecord() {
  // The live record is set aside so that LoadProgress() fills a fresh object; otherwise the test
  // would read back its own memory, or overwrite it, instead of proving what reached the file.
  auto live = std::move(SaveData::Instance);
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  // Copied by value, because putting the live record back on the next line destroys the object
  // just loaded.
  SaveData read = *SaveData::Instance;
  SaveData::Instance = std::move(live);
  return read;
}

// Level numbers count from 1 and car indexes from 0: play(1, 1) takes Levels[0] and the second
// playable car, CarB.
TEST_F(LevelTest, SetUpKeepsTheChosenLevelAndPlacesTheChosenCar) {
  auto& c = play(1, 1);
  frames(1);  // the other levels go at the end of the first frame

  ASSERT_NE(GameObject::find("Level1"), nullptr);
  // Spawn2 is a child of Level2, so its absence shows that a whole level goes, not only its root
  // object.
  for (const char* gone : {"Level2", "Level3", "Level4", "Level5", "Spawn2"})
    EXPECT_EQ(GameObject::find(gone), nullptr) << gone;
  // The controller's reference to a removed level must test false rather than dangle.
  EXPECT_FALSE(c.Levels[1].LevelObject);

  // The chosen car (index 1), not the authored Item, at the spawn point with its rotation.
  GameObject* carB = GameObject::find("CarB");
  ASSERT_NE(carB, nullptr);
  EXPECT_EQ(c.Levels[0].playerCar[0].Item.get(), carB);
  EXPECT_EQ(GameObject::find("CarA"), nullptr);
  // Spawn1 stands at (10, 0, 5), turned 90 degrees about Y.
  EXPECT_NEAR(carB->transform().position().x, 10.0F, 1e-3);
  EXPECT_NEAR(carB->transform().position().z, 5.0F, 1e-3);
  EXPECT_NEAR(carB->transform().eulerAngles().y, 90.0F, 1e-2);

  EXPECT_EQ(gm().Objectives, 2);
  EXPECT_EQ(c.ObjectivesLeft, 2);
  // Counts the objectives taken up so far: 1 after set-up, 2 once the second one starts.
  EXPECT_EQ(c.finishCount(), 1);
  EXPECT_TRUE(c.Levels[0].Objectives[0].FinishPoint->activeSelf());
  EXPECT_FALSE(c.Levels[0].Objectives[1].FinishPoint->activeSelf());
  EXPECT_EQ(labelText(c.Game_Elements.InstructionText), "Drive to the bridge");

  // 1 minute and 30 seconds: 1 * 60 + 30.
  EXPECT_FLOAT_EQ(c.OriginalTime, 90.0F);
  EXPECT_TRUE(c.timerEnabled());
  EXPECT_TRUE(c.Game_Elements.Timer->activeSelf());
  // The fixture does not mark these four panels inactive, so it is set-up that has to hide them.
  for (auto* panel : {&c.Game_Elements.LevelComplete, &c.Game_Elements.LevelFailed, &c.Game_Elements.LoadingScreen,
                      &c.Game_Elements.PauseMenu}) {
    EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name();
  }
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());  // as authored

  GameObject* fx = c.soundEffectPlayer();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->name(), "FX_AudioSource");
  EXPECT_EQ(fx->parent(), GameObject::find("SFXController"));
  // The player sits where its parent SFXController is, at (1, 2, 3).
  EXPECT_NEAR(fx->transform().position().z, 3.0F, 1e-4);
  ASSERT_NE(fx->getComponent<engine::AudioSource>(), nullptr);
  EXPECT_EQ(fx->getComponent<engine::AudioSource>()->priority, 128);

  EXPECT_TRUE(gm().GameStatus.empty());
  EXPECT_FALSE(gm().isParked);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_EQ(zelko_GameController::instance, &c);
}

// Saves a record, then drops it from memory, so the values found after play() can only have come
// from the file.
TEST_F(LevelTest, TheProgressFileIsReadBeforeSetUpWhenTheSceneStartsTheProcess) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->Coins = 75;
  SaveData::Instance->Level = 3;
  zelko_SaveLoad::SaveProgress();
  SaveData::Instance.reset();

  play(2);
  EXPECT_TRUE(gm().Initialized);
  ASSERT_NE(SaveData::Instance, nullptr);
  EXPECT_EQ(save().Coins, 75);
  EXPECT_EQ(save().Level, 3);
}

// Traces 90 seconds: the tick in play()'s frame leaves 89, one second later 88, and 72 more leave
// 16, still white. The 15 that follows turns the text yellow and starts the countdown sound; 0
// ends the level.
TEST_F(LevelTest, ANinetySecondCountdownTurnsYellowAndLosesAtZero) {
  auto& c = play(1);
  const auto& text = c.Game_Elements.Timer_txt;
  EXPECT_EQ(text->text, "01:29");  // the first tick runs at once
  gameSeconds(1);
  EXPECT_EQ(text->text, "01:28");
  gameSeconds(72);
  EXPECT_EQ(text->text, "00:16");
  EXPECT_EQ(text->color, engine::Color::white());
  EXPECT_FALSE(c.SFX_Elements.CountDown->activeSelf());
  gameSeconds(1);
  EXPECT_EQ(text->text, "00:15");
  EXPECT_EQ(text->color, kYellow);
  EXPECT_TRUE(c.SFX_Elements.CountDown->activeSelf());

  gameSeconds(14);
  EXPECT_EQ(text->text, "00:01");
  EXPECT_TRUE(gm().GameStatus.empty());
  // Reaching zero has to do everything at once: set the status, stop the tick and the sounds, take
  // the controls away and brake the car by raising its drag to 5.
  gameSeconds(1);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(gm().GameStatus, "Loose");
  EXPECT_FALSE(c.SFX_Elements.CountDown->activeSelf());
  EXPECT_FALSE(c.isRepeating("GameTimer"));
  EXPECT_TRUE(c.TimerPaused);
  EXPECT_FALSE(c.carController->activeSelf());
  EXPECT_FALSE(c.SFX_Elements.BGMusicLoops[0]->activeSelf());
  EXPECT_FLOAT_EQ(car()->getComponent<engine::Rigidbody>()->drag(), 5.0F);
  EXPECT_EQ(oneShots(), std::vector<std::string>{"level_failed"});

  // The continue offer after the loss delay (2 s), then game time stops half a second later.
  frames(110);
  // The loss delay of 2 s is 120 frames: 110 fall short of it and 122 are past it. The half second
  // before time stops is 30 more, which the 32 frames below cover.
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  frames(12);
  EXPECT_TRUE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_TRUE(c.offersRevive());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  frames(32);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  EXPECT_FALSE(c.Game_Elements.LevelComplete->activeSelf());
}

// Level 2 is authored with 10 seconds, so 30 seconds of play would run it out three times over if
// anything counted.
TEST_F(LevelTest, AnUntimedLevelHidesTheTimerAndNeverCounts) {
  auto& c = play(2);
  EXPECT_FALSE(c.timerEnabled());
  EXPECT_FALSE(c.Game_Elements.Timer->activeSelf());
  EXPECT_FALSE(c.isRepeating("GameTimer"));
  gameSeconds(30);
  EXPECT_FLOAT_EQ(c.LevelTime, 10.0F);
  EXPECT_FLOAT_EQ(c.starSlider->fillAmount(), 1.0F);
}

// Objectives and ObjectivesLeft count down while finishCount() counts up. The last completion ends
// the level instead of taking up another objective, so finishCount() stays at 2 and the timer
// stops.
TEST_F(LevelTest, ObjectivesAdvanceOneAtATime) {
  auto& c = play(1);
  auto& objectives = c.Levels[0].Objectives;
  gm().TaskComplete();
  EXPECT_EQ(gm().Objectives, 1);
  EXPECT_EQ(c.ObjectivesLeft, 1);
  EXPECT_EQ(c.finishCount(), 2);
  EXPECT_FALSE(objectives[0].FinishPoint->activeSelf());
  EXPECT_TRUE(objectives[1].FinishPoint->activeSelf());
  EXPECT_EQ(labelText(c.Game_Elements.InstructionText), "Park at the farm");
  EXPECT_TRUE(gm().GameStatus.empty());

  gm().TaskComplete();  // the last one: the success ending hides the last finish point
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_FALSE(objectives[1].FinishPoint->activeSelf());
  EXPECT_EQ(c.finishCount(), 2);
  EXPECT_FALSE(c.isRepeating("GameTimer"));
}

TEST_F(LevelTest, AnObjectiveWithoutFinishPointOrInstruction) {
  auto& c = play(3);
  // Logged during set-up, before the second objective is reached.
  EXPECT_EQ(log.count("[warning] Please write insctruction for Level->3 Objective->2 in the inspector !"), 1);
  // An objective without a finish point still counts as taken up.
  EXPECT_EQ(c.finishCount(), 1);
  EXPECT_EQ(labelText(c.Game_Elements.InstructionText), "Find the gate");
  EXPECT_FALSE(c.Levels[2].Objectives[1].FinishPoint->activeSelf());
  gm().TaskComplete();
  EXPECT_TRUE(c.Levels[2].Objectives[1].FinishPoint->activeSelf());
  // The empty instruction replaces the old one, so "Find the gate" does not linger on screen.
  EXPECT_EQ(labelText(c.Game_Elements.InstructionText), "");
}

// Set-up and the level check word the missing objectives alike, but one logs an error and the
// other a warning; the missing rewards differ only in their capital letter. Each message is
// therefore counted separately.
TEST_F(LevelTest, ALevelWithoutObjectivesOrRewardBands) {
  play(4);
  EXPECT_EQ(log.count("[error] No Objectives have been defined in the inspector !"), 1);
  EXPECT_EQ(log.count("[error] No Rewards have been defined in the inspector !"), 1);
  EXPECT_EQ(gm().Objectives, 0);
  gameSeconds(3);  // nothing to do: the countdown does not run down
  EXPECT_TRUE(gm().GameStatus.empty());

  gm().TaskComplete();  // any level check now wins
  EXPECT_EQ(log.count("[warning] No Objectives have been defined in the inspector !"), 1);
  EXPECT_EQ(log.count("[error] No rewards have been defined in the inspector !"), 1);
  gameSeconds(2);
  EXPECT_TRUE(zelko_GameController::instance->Game_Elements.LevelComplete->activeSelf());
}

// Level 2 does not set GiveReward. Searching for "eward" catches both "Reward" and "reward".
TEST_F(LevelTest, ALevelWithoutRewardsAskedLogsNothingAboutRewards) {
  play(2);
  gm().TaskComplete();
  gameSeconds(2);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("eward"), std::string::npos) << line;
}

// One win: the level, the seconds left when it ends, and what the bar, the two bonus labels and
// the payout must then show.
struct WinCase {
  int level;
  float timeLeft;
  float bar;
  const char* timeBonus;
  const char* levelBonus;
  int coins;
};

class WinTest : public LevelTest, public ::testing::WithParamInterface<WinCase> {};

// A win pays (time bonus + level bonus) x 6, the time bonus rounding half to even.
TEST_P(WinTest, PaysByTheTimeLeft) {
  const WinCase& w = GetParam();
  auto& c = play(w.level);
  // Starting from 100 rather than 0 tells a payout that is added from one that replaces the
  // balance.
  save().Coins = 100;
  // Set directly instead of waiting. No frame runs before the last TaskComplete(), so no tick can
  // lower it first.
  c.LevelTime = w.timeLeft;
  // Read before the loop, because each TaskComplete() lowers the count; testing against the live
  // value would stop a two-objective level after one.
  const int objectives = gm().Objectives;
  for (int i = 0; i < objectives; ++i) gm().TaskComplete();
  EXPECT_EQ(oneShots(), std::vector<std::string>{"level_complete"});
  frames(1);
  EXPECT_FALSE(c.Game_Elements.LevelComplete->activeSelf());  // the win delay first
  EXPECT_EQ(save().Coins, 100);

  // With the frame above this makes 63, just past the win delay of 1 s or 60 frames.
  frames(62);
  ASSERT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
  EXPECT_TRUE(c.Game_Elements.doubleCoinsButton->activeSelf());
  EXPECT_NEAR(c.starSlider->fillAmount(), w.bar, 1e-6);
  EXPECT_EQ(labelText(c.TimeBonusText), w.timeBonus);
  EXPECT_EQ(labelText(c.LevelBonusText), w.levelBonus);
  EXPECT_EQ(labelText(c.totalCoins), std::to_string(w.coins));
  // timeBonus() gives the whole payout, with the level bonus and the factor of 6 in it, not just
  // the figure on the time label.
  EXPECT_EQ(c.timeBonus(), w.coins);
  EXPECT_EQ(save().Coins, 100 + w.coins);
  // The payout is already in the file when the panel opens, without any further action by the
  // player.
  EXPECT_EQ(savedRecord().Coins, 100 + w.coins);
  EXPECT_TRUE(c.offersDoubleCoins());
  EXPECT_FALSE(c.offersRevive());
  EXPECT_TRUE(log.contains("[info] Level complete, time bar at " + fmt::format("{}", w.bar)));

  // Game time stops half a second after the panel shows, and 32 frames are just over that.
  frames(32);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  // The success panel's bar runs on the real clock, so it gets there with game time stopped.
  if (w.bar < 1.0F) {
    // The bar comes down to its value from above, so midway it still reads higher. A full bar has
    // no way to go and is left out.
    EXPECT_GT(c.completedSlider->fillAmount(), w.bar + 1e-3F);
  }
  seconds(2.6F);
  EXPECT_NEAR(c.completedSlider->fillAmount(), w.bar, 1e-5);
  EXPECT_FLOAT_EQ(c.LevelTime, w.timeLeft);
}

// The bar is half full plus half the share of time left: level 3 has 80 s, so 60 left gives 0.5 +
// 0.75 / 2 = 0.875. The time bonus is that times 100, 87.5 rounded to 88, and the payout (88 + 20)
// * 6 = 648. With 20 left it is 62.5, which rounds to the even 62, and (62 + 20) * 6 = 492.
INSTANTIATE_TEST_SUITE_P(Coins, WinTest,
                         ::testing::Values(WinCase{3, 60.0F, 0.875F, "88", "20", 648},  // 87.5 -> 88
                                           WinCase{3, 20.0F, 0.625F, "62", "20", 492},  // 62.5 -> 62
                                           WinCase{2, 10.0F, 1.0F, "100", "0", 600},    // untimed
                                           WinCase{5, 0.0F, 0.5F, "50", "10", 360}));   // an empty bar

// No frame runs between the win and the checks, so level 4 is open in memory and on file before
// the win delay starts to pass.
TEST_F(LevelTest, WinningTheHighestOpenLevelOpensTheNextBeforeThePanel) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->Level = 3;
  zelko_SaveLoad::SaveProgress();
  SaveData::Instance.reset();

  play(3);
  gm().TaskComplete();
  gm().TaskComplete();
  EXPECT_EQ(save().Level, 4);
  EXPECT_EQ(savedRecord().Level, 4);
  EXPECT_FALSE(zelko_GameController::instance->Game_Elements.LevelComplete->activeSelf());
}

// The record already has level 4 open. Winning level 2 must neither raise it nor pull it back to
// 3.
TEST_F(LevelTest, WinningAnOlderLevelOpensNothing) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->Level = 4;
  zelko_SaveLoad::SaveProgress();
  SaveData::Instance.reset();

  play(2);
  gm().TaskComplete();
  gameSeconds(2);
  EXPECT_EQ(save().Level, 4);
  EXPECT_EQ(savedRecord().Level, 4);
}

// 54 of 90 seconds is 60 %, inside the band of 50 to 100. The balance starts at 0, so it would
// exceed timeBonus() by 200 if the band paid.
TEST_F(LevelTest, RewardBandsOnlyLog) {
  auto& c = play(1);
  save().Coins = 0;
  c.LevelTime = 54.0F;  // 60 % left
  gm().TaskComplete();
  gm().TaskComplete();
  EXPECT_EQ(log.count("[info] Reward # 0-> 200 Coins"), 1);
  gameSeconds(2);
  EXPECT_EQ(save().Coins, c.timeBonus());  // the band paid nothing
}

// The same win with 40 of 90 seconds left, about 44 %, falls below the band's lower end of 50.
TEST_F(LevelTest, ABandOutsideTheShareLeftLogsNothing) {
  auto& c = play(1);
  c.LevelTime = 40.0F;  // 44 %
  gm().TaskComplete();
  gm().TaskComplete();
  EXPECT_EQ(log.count("[info] Reward # 0-> 200 Coins"), 0);
}

// Each completed video adds the single win's 648 and not the doubled sum: 648, 1296, 1944. The
// label shows the doubled payout, so it stays at 1296 after the second video.
TEST_F(LevelTest, DoubledCoinsPayTheWinAgainOnEveryCompletedVideo) {
  auto& c = play(3);
  save().Coins = 0;
  c.LevelTime = 60.0F;
  gm().TaskComplete();
  gm().TaskComplete();
  gameSeconds(2);
  ASSERT_EQ(save().Coins, 648);

  c.OnRewardedVideoComplete();
  EXPECT_EQ(save().Coins, 1296);
  EXPECT_EQ(labelText(c.totalCoins), "1296");
  EXPECT_EQ(savedRecord().Coins, 1296);
  c.OnRewardedVideoComplete();
  EXPECT_EQ(save().Coins, 1944);
  EXPECT_EQ(labelText(c.totalCoins), "1296");
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
}

// Fails a timed level, accepts the offer and checks that whatever the loss switched off or changed
// is put back.
TEST_F(LevelTest, ReviveGivesHalfTheLevelTimeFromTheSpawnPoint) {
  auto& c = play(5);  // 1:15
  gameSeconds(5);
  // Moved off Spawn5, which is at (800, 0, 0), so that the return to it can be seen.
  car()->transform().setPosition({830.0F, 0.0F, 20.0F});
  gm().GameLoose(0);
  // Three seconds cover the loss delay of 2 s and the half second until game time stops.
  gameSeconds(3);
  ASSERT_TRUE(c.Game_Elements.continueScreen->activeSelf());
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  // Switched off by hand, so that finding it active later proves the revive turns it on.
  c.carCamera->setActive(false);

  c.OnRewardedVideoComplete();
  EXPECT_TRUE(gm().GameStatus.empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_FLOAT_EQ(c.LevelTime, 37.0F);  // 15 / 2 + 60 / 2, each rounded down
  EXPECT_FLOAT_EQ(c.OriginalTime, 75.0F);
  EXPECT_FALSE(c.TimerPaused);
  EXPECT_TRUE(c.isRepeating("GameTimer"));
  EXPECT_EQ(c.Game_Elements.Timer_txt->color, engine::Color::white());
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_TRUE(c.carController->activeSelf());
  EXPECT_TRUE(c.carCamera->activeSelf());
  EXPECT_TRUE(c.SFX_Elements.BGMusicLoops[0]->activeSelf());
  EXPECT_NEAR(car()->transform().position().x, 800.0F, 1e-3);
  EXPECT_NEAR(car()->transform().position().z, 0.0F, 1e-3);
  EXPECT_NEAR(car()->transform().eulerAngles().y, 180.0F, 1e-2);
  auto* body = car()->getComponent<engine::Rigidbody>();
  // The braking drag of 5 from the loss must go, or the revived car would barely roll.
  EXPECT_FLOAT_EQ(body->drag(), 0.05F);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(gm().Objectives, 1);  // the objective is taken up again
  EXPECT_EQ(c.finishCount(), 1);

  frames(1);
  // The restarted timer ticks at once, as at the start of a level: 37 becomes 36 within one frame.
  EXPECT_EQ(c.Game_Elements.Timer_txt->text, "00:36");
  // A second failure offers revive again.
  gm().GameLoose(0);
  gameSeconds(3);
  EXPECT_TRUE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_TRUE(c.offersRevive());
}

// levelFail() is the other way out of the continue offer; it swaps the offer for the failure
// panel.
TEST_F(LevelTest, DecliningTheContinueOfferShowsTheFailurePanel) {
  auto& c = play(5);
  gm().GameLoose(0);
  gameSeconds(3);
  c.levelFail();
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_TRUE(c.Game_Elements.LevelFailed->activeSelf());
}

// The win is settled but its panel is still a second away when the failure comes in. The failure
// must leave the status empty, show no continue offer and not disturb the one payout.
TEST_F(LevelTest, OneEndingPerAttempt) {
  auto& c = play(1);
  save().Coins = 0;
  gm().TaskComplete();
  gm().TaskComplete();
  // The car coasts into a fail zone during the win delay.
  gm().GameLoose(0);
  EXPECT_TRUE(log.contains("[warning] The level has already ended; failure ignored"));
  EXPECT_TRUE(gm().GameStatus.empty());
  gameSeconds(2);
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
  EXPECT_FALSE(c.Game_Elements.continueScreen->activeSelf());
  EXPECT_EQ(save().Coins, c.timeBonus());
}

TEST_F(LevelTest, PauseStopsGameTimeAndTheAudio) {
  auto& c = play(1);
  c.PauseGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0F);
  EXPECT_TRUE(engine::AudioListener::pause());
  const float left = c.LevelTime;
  // The frames still run, but with a time scale of 0 they add no game time, so the countdown does
  // not tick.
  gameSeconds(5);
  EXPECT_FLOAT_EQ(c.LevelTime, left);
  EXPECT_FALSE(c.Game_Elements.PauseMenu->activeSelf());  // the pause button's binding shows it

  c.ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_FALSE(engine::AudioListener::pause());
  gameSeconds(1);
  EXPECT_FLOAT_EQ(c.LevelTime, left - 1.0F);
}

// Pausing and the sound setting share the listener's pause switch, so resuming has to look at
// IsSoundOn before it lets the audio go.
TEST_F(LevelTest, ResumeKeepsTheSoundOffWhenThePlayerTurnedItOff) {
  auto& c = play(1);
  save().IsSoundOn = false;
  c.PauseGame();
  c.ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0F);
  EXPECT_TRUE(engine::AudioListener::pause());
}

// The win delay runs on game time: three paused seconds do not use up any of its single second,
// which passes only after the resume.
TEST_F(LevelTest, PausingDuringTheWinDelayHoldsThePanelBack) {
  auto& c = play(2);
  gm().TaskComplete();
  c.PauseGame();
  gameSeconds(3);
  EXPECT_FALSE(c.Game_Elements.LevelComplete->activeSelf());
  c.ResumeGame();
  gameSeconds(1);
  frames(2);
  EXPECT_TRUE(c.Game_Elements.LevelComplete->activeSelf());
}

// A handler called by name, the scene it must ask for and the level that must be chosen
// afterwards.
struct LeaveCase {
  int level;
  const char* handler;
  const char* scene;  // nullptr: no scene change
  int currentLevelAfter;
};

class LeaveTest : public LevelTest, public ::testing::WithParamInterface<LeaveCase> {};

// Paused first, so the time scale shows which handler resumes: RetryLevel leaves it at 1, and the
// others, RetryLevel2 among them, leave it at 0. No frame runs after the call, so the scene change
// is still a pending request.
TEST_P(LeaveTest, RequestsTheSceneOfItsHandler) {
  const LeaveCase& l = GetParam();
  auto& c = play(l.level);
  c.PauseGame();
  ASSERT_TRUE(c.invoke(l.handler));
  auto pending = engine::SceneManager::pendingLoad();
  if (l.scene == nullptr) {
    EXPECT_EQ(pending, nullptr);
  } else {
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->sceneName(), l.scene);
  }
  EXPECT_EQ(gm().CurrentLevel, l.currentLevelAfter);
  // Only a retry resumes before it leaves.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), std::string(l.handler) == "RetryLevel" ? 1.0F : 0.0F);
}

// NextLevel moves the choice from 2 to 3, but on level 5, the last of PlayableLevels, it asks for
// no scene and keeps the choice. NextLevel2 opens the same selection scene without moving the
// choice.
INSTANTIATE_TEST_SUITE_P(Handlers, LeaveTest,
                         ::testing::Values(LeaveCase{2, "NextLevel", "LevelSelection", 3},
                                           LeaveCase{5, "NextLevel", nullptr, 5},  // the last playable level
                                           LeaveCase{2, "NextLevel2", "LevelSelection", 2},
                                           LeaveCase{3, "RetryLevel", "Gameplay", 3},
                                           LeaveCase{3, "RetryLevel2", "Gameplay", 3},
                                           LeaveCase{3, "MainMenu", "MainMenu", 3},
                                           LeaveCase{3, "MainMenu2", "MainMenu", 3}));

// A gap comes either from a level or car outside the scene's lists or from replacing a piece of
// its JSON; from is nullptr in the first case.
struct BrokenCase {
  const char* what;
  int level;
  int car;
  const char* from;  // text removed from the fixture
  const char* to;
  const char* message;
};

class BrokenSceneTest : public LevelTest, public ::testing::WithParamInterface<BrokenCase> {};

// What set-up cannot do without sends the player back to the main menu instead of crashing.
TEST_P(BrokenSceneTest, GoesBackToTheMainMenu) {
  const BrokenCase& b = GetParam();
  std::string json = kLevelScene;
  if (b.from != nullptr) {
    const auto at = json.find(b.from);
    // If the fixture's wording changes, the test stops here instead of going on with an unbroken
    // scene.
    ASSERT_NE(at, std::string::npos);
    json.replace(at, std::string(b.from).size(), b.to);
  }
  // The fallback needs a main menu to load; an empty one is enough, and it must be registered
  // before the level is loaded.
  setSceneText("MainMenu", R"({"objects": []})");
  // load() and not play(), since play() expects a controller that took the scene.
  load(b.level, b.car, json);
  EXPECT_TRUE(log.contains(std::string("[error] ") + b.message)) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.contains("[error] The gameplay scene cannot be played; back to the main menu"));
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
}

// Levels count from 1 and cars from 0, so car 2 is one past the end of a list of two.
INSTANTIATE_TEST_SUITE_P(
    Gaps, BrokenSceneTest,
    ::testing::Values(BrokenCase{"level", 9, 1, nullptr, nullptr, "No level entry for level 9 (the scene has 5)"},
                      BrokenCase{"car", 1, 2, nullptr, nullptr, "No playable car entry for car 2 (the scene has 2)"},
                      BrokenCase{"spawn entry", 2, 1, R"("playerCar": [{"SpawnPoint": "#spawn2"}])",
                                 R"("playerCar": [])", "Level 2 has no car spawn entry"},
                      BrokenCase{"spawn point", 2, 1, R"({"SpawnPoint": "#spawn2"})", "{}",
                                 "Level 2 has no spawn point"},
                      BrokenCase{"sound parent", 1, 1, R"("name": "SFXController")", R"("name": "Speakers")",
                                 "No object named SFXController in the scene"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in these names, so "spawn entry"
      // becomes "spawn_entry".
      std::string n = info.param.what;
      for (char& ch : n) ch = ch == ' ' ? '_' : ch;
      return n;
    });

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// A replacement in the scene's JSON and the one problem it must cause.
struct CheckCase {
  const char* what;
  const char* from;
  const char* to;
  const char* message;  // nullptr: the scene passes
};

class SceneCheckTest : public LevelTest, public ::testing::WithParamInterface<CheckCase> {};

// The scene check finds what set-up would refuse, for every level that can be chosen, before play.
TEST_P(SceneCheckTest, FindsWhatSetUpCannotDoWithout) {
  const CheckCase& c = GetParam();
  std::string json = kLevelScene;
  if (c.from != nullptr) {
    const auto at = json.find(c.from);
    ASSERT_NE(at, std::string::npos);
    json.replace(at, std::string(c.from).size(), c.to);
  }
  auto loaded = engine::SceneLoader::loadText(json, "Gameplay.json");
  ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
  // Works on the loaded roots alone: no level or car is chosen and no frame runs.
  const auto problems = zelko_GameController::CheckScene(loaded.roots);
  if (c.message == nullptr) {
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  } else {
    // Compares the whole list, so a single gap must give exactly one message and no follow-up
    // ones.
    EXPECT_EQ(problems, std::vector<std::string>{c.message});
  }
}

// The check goes through the levels up to PlayableLevels: raising that to 6 with five entries
// reports level 6, and a spawn point missing from level 3 is found without choosing that level.
INSTANTIATE_TEST_SUITE_P(
    Gaps, SceneCheckTest,
    ::testing::Values(CheckCase{"complete", nullptr, nullptr, nullptr},
                      CheckCase{"level", R"("PlayableLevels": 5)", R"("PlayableLevels": 6)",
                                "No level entry for level 6 (the scene has 5)"},
                      CheckCase{"spawn_entry", R"("playerCar": [{"SpawnPoint": "#spawn2"}])", R"("playerCar": [])",
                                "Level 2 has no car spawn entry"},
                      CheckCase{"spawn_point", R"({"SpawnPoint": "#spawn3"})", "{}", "Level 3 has no spawn point"},
                      CheckCase{"sound_parent", R"("name": "SFXController")", R"("name": "Speakers")",
                                "No object named SFXController in the scene"},
                      CheckCase{"tag", R"("tag": "GameController")", R"("tag": "Untagged")",
                                "The level controller is not on an object tagged GameController"},
                      CheckCase{"cars", R"("playableCars": ["#carA", "#carB"])", R"("playableCars": [])",
                                "No playable cars"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace gameplay_test
