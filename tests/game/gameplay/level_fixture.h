#pragma once
// A small gameplay scene for the level controller's tests: five levels side by side, two cars,
// the panels, labels and sound objects, and the "SFXController" object.
//
//   level 1: 1:30, timed, two objectives with finish points, a reward band 50..100 paying 200 coins,
//            a water fail zone away from the spawn point
//   level 2: untimed (0:10), one objective
//   level 3: 1:20, timed, objective 1 without a finish point, objective 2 without an instruction
//   level 4: 1:15, timed, no objectives, rewards asked for but none defined
//   level 5: 1:15, timed, one objective (revive)
// Level bonuses 20, 0, 20, 5, 10. Win delay 1 s, loss delay 2 s.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"

#include "engine/core/game_object.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "support/game_test.h"

namespace gameplay_test {

inline const char* kLevelScene = R"JSON({"objects": [
  {"id": "sfx", "name": "SFXController", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}},
  {"id": "music", "name": "Music"},
  {"id": "countdown", "name": "CountDown", "active": false},
  {"id": "controls", "name": "CarControls"},
  {"id": "camera", "name": "CarCamera"},
  {"id": "carA", "name": "CarA", "tag": "Player", "active": false, "components": [
    {"type": "Rigidbody", "mass": 1000, "useGravity": false},
    {"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "carB", "name": "CarB", "tag": "Player", "active": false, "components": [
    {"type": "Rigidbody", "mass": 1000, "useGravity": false},
    {"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "stranger", "name": "Stranger", "active": false, "components": [
    {"type": "Rigidbody", "mass": 100, "useGravity": false},
    {"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"id": "ui", "name": "UI", "children": [
    {"id": "complete", "name": "LevelComplete", "children": [
      {"id": "levelBonus", "name": "LevelBonusText", "components": [{"type": "Label"}]},
      {"id": "timeBonus", "name": "TimeBonusText", "components": [{"type": "Label"}]},
      {"id": "total", "name": "TotalCoins", "components": [{"type": "Label"}]},
      {"id": "completedBar", "name": "CompletedBar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}]},
    {"id": "failed", "name": "LevelFailed"},
    {"id": "continue", "name": "Continue", "active": false},
    {"id": "double", "name": "DoubleCoins", "active": false},
    {"id": "pause", "name": "PauseMenu"},
    {"id": "loading", "name": "Loading"},
    {"id": "timer", "name": "TimerPanel", "active": false, "children": [
      {"id": "timerText", "name": "TimerText", "components": [{"type": "Label", "color": [1, 1, 1, 1]}]}]},
    {"id": "instruction", "name": "Instruction", "components": [{"type": "Label"}]},
    {"id": "starBar", "name": "StarBar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}]},
  {"id": "level1", "name": "Level1", "active": false, "children": [
    {"id": "spawn1", "name": "Spawn1", "transform": {"position": [10, 0, 5], "rotation": [0, 90, 0]}},
    {"id": "fin1a", "name": "Finish1a", "transform": {"position": [10, 0, 40]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}, {"type": "zelko_Finish"}]},
    {"id": "fin1b", "name": "Finish1b", "transform": {"position": [10, 0, 80]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}, {"type": "zelko_Finish"}]},
    {"id": "water1", "name": "Water1", "transform": {"position": [60, 0, 5]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 10]}, {"type": "zelko_Fail"}]}]},
  {"id": "level2", "name": "Level2", "children": [
    {"id": "spawn2", "name": "Spawn2", "transform": {"position": [200, 0, 0]}},
    {"id": "fin2", "name": "Finish2", "transform": {"position": [200, 0, 40]}}]},
  {"id": "level3", "name": "Level3", "children": [
    {"id": "spawn3", "name": "Spawn3", "transform": {"position": [400, 0, 0]}},
    {"id": "fin3b", "name": "Finish3b", "transform": {"position": [400, 0, 40]}}]},
  {"id": "level4", "name": "Level4", "children": [
    {"id": "spawn4", "name": "Spawn4", "transform": {"position": [600, 0, 0]}}]},
  {"id": "level5", "name": "Level5", "children": [
    {"id": "spawn5", "name": "Spawn5", "transform": {"position": [800, 0, 0], "rotation": [0, 180, 0]}},
    {"id": "fin5", "name": "Finish5", "transform": {"position": [800, 0, 40]}}]},
  {"id": "gc", "name": "GameController", "tag": "GameController", "components": [{
    "type": "zelko_GameController",
    "Game_Elements": {"LevelComplete": "#complete", "LevelFailed": "#failed", "continueScreen": "#continue",
      "doubleCoinsButton": "#double", "PauseMenu": "#pause", "LoadingScreen": "#loading", "Timer": "#timer",
      "Timer_txt": "#timerText", "InstructionText": "#instruction"},
    "carController": "#controls",
    "SFX_Elements": {"BGMusicLoops": ["#music"], "LevelCompleteSFX": "level_complete",
                     "LevelFailedSFX": "level_failed", "CountDown": "#countdown"},
    "PlayableLevels": 5,
    "Levels": [
      {"LevelObject": "#level1", "playerCar": [{"Item": "#carB", "SpawnPoint": "#spawn1"}],
       "Objectives": [{"FinishPoint": "#fin1a", "Instruction": "Drive to the bridge"},
                      {"FinishPoint": "#fin1b", "Instruction": "Park at the farm"}],
       "isTimeBased": true, "Minutes": 1, "Seconds": 30, "GiveReward": true,
       "RewardLevels": [{"MinTime": 50, "MaxTime": 100, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": 200}]}]},
      {"LevelObject": "#level2", "playerCar": [{"SpawnPoint": "#spawn2"}],
       "Objectives": [{"FinishPoint": "#fin2", "Instruction": "Cross the field"}],
       "isTimeBased": false, "Minutes": 0, "Seconds": 10},
      {"LevelObject": "#level3", "playerCar": [{"SpawnPoint": "#spawn3"}],
       "Objectives": [{"Instruction": "Find the gate"}, {"FinishPoint": "#fin3b", "Instruction": ""}],
       "isTimeBased": true, "Minutes": 1, "Seconds": 20},
      {"LevelObject": "#level4", "playerCar": [{"SpawnPoint": "#spawn4"}], "Objectives": [],
       "isTimeBased": true, "Minutes": 1, "Seconds": 15, "GiveReward": true, "RewardLevels": []},
      {"LevelObject": "#level5", "playerCar": [{"SpawnPoint": "#spawn5"}],
       "Objectives": [{"FinishPoint": "#fin5", "Instruction": "Home"}],
       "isTimeBased": true, "Minutes": 1, "Seconds": 15}],
    "starSlider": "#starBar", "completedSlider": "#completedBar",
    "LevelBonus": [20, 0, 20, 5, 10],
    "LevelBonusText": "#levelBonus", "TimeBonusText": "#timeBonus", "totalCoins": "#total",
    "GameWinDelay": 1.0, "GameLooseDelay": 2.0,
    "playableCars": ["#carA", "#carB"],
    "carCamera": "#camera"}]}
]})JSON";

// Loads the fixture as the gameplay scene with a chosen level and car and runs its first frame.
class LevelTest : public testing_support::GameTest {
 protected:
  // Loads and runs the first frame; the controller may have refused the scene.
  void load(int level, int car = 1, const std::string& json = kLevelScene) {
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().CurrentPlayer = car;
    loadSceneText(json, "Gameplay");
    frames(1);
  }
  zelko_GameController& play(int level, int car = 1, const std::string& json = kLevelScene) {
    load(level, car, json);
    static zelko_GameController none;  // keeps a failed set-up from handing out a null reference
    EXPECT_NE(zelko_GameController::instance, nullptr);
    return zelko_GameController::instance != nullptr ? *zelko_GameController::instance : none;
  }
  // Whole seconds of game time at 60 frames a second (the countdown ticks on whole seconds).
  static void gameSeconds(int s) { frames(60 * s); }

  [[nodiscard]] static engine::GameObject* car() { return zelko_GameController::instance->chosenCar(); }
  // The clips the sound-effect player was asked to play once.
  [[nodiscard]] static std::vector<std::string> oneShots() {
    std::vector<std::string> out;
    engine::GameObject* fx = zelko_GameController::instance->soundEffectPlayer();
    if (auto* source = fx != nullptr ? fx->getComponent<engine::AudioSource>() : nullptr) {
      for (const auto& shot : source->oneShots()) out.push_back(shot.clip.name());
    }
    return out;
  }
  [[nodiscard]] static GameManager& gm() { return GameManager::Instance(); }
  [[nodiscard]] static SaveData& save() { return *SaveData::Instance; }
};

}  // namespace gameplay_test
