#pragma once
// The level controller of the gameplay scene. The scene holds every level side by side and one car
// per catalogue car; at start the controller keeps the chosen level, destroys the others, puts the
// chosen car on the level's spawn point and starts the countdown. From then on it runs the level:
// the once-a-second "GameTimer" tick, the level check after every objective or failure, the ending
// routine, revive and doubled coins after a rewarded video, pause and the scene changes.
//
// Its one firm rule: the level's outcome is decided only in OnLevelCheck, from the game state
// (objectives left, status "Loose"), which the finish and fail volumes and the countdown change
// through GameManager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/gameplay/level_bounds.h"
#include "game/gameplay/level_records.h"
#include "game/menus/scenes.h"

namespace engine {
class Transform;
}

class zelko_GameController : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_GameController)
 public:
  // The text the ending routine compares the game status with to take the failure branch.
  static constexpr const char* kLooseStatus = "Loose";
  // The start of the information line that reports the bar's value at a win.
  static constexpr const char* kStarValueLog = "Level complete, time bar at ";

  zelko_GameController();

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // Set-up.
  void Init();
  void InitializeGame();
  void SpecifyCurrentLevel();
  void InitializeLevel();
  void ActivateLevel();
  void LevelSpecificDecisions();
  void InitializeAudio(engine::GameObject* obj, const std::string& name);
  static void SetItemPosition(engine::GameObject& Item, const engine::Transform& Position);
  void ActivateFinishPoint();
  void ShowInstruction();

  // What set-up cannot do without, for the chosen level and car: one text per gap (none when the
  // scene can be played).
  [[nodiscard]] std::vector<std::string> SetUpProblems(std::int32_t level, std::int32_t car) const;
  // The same for a scene file's objects before they are played (a scene check): every level that
  // can be chosen (1 to PlayableLevels) and every car entry. Scenes without a level controller have
  // no problems of this kind.
  [[nodiscard]] static std::vector<std::string> CheckScene(
      const std::vector<std::shared_ptr<engine::GameObject>>& roots);

  // The level's run.
  void GameTimer();
  void updateStarTimer();
  void OnLevelCheck(std::int32_t reasonIndex);
  engine::Routine OnLevelStatus();
  void GiveRewards();
  void CalculateRewardAmount(std::int32_t index);
  void UpdateLevel();
  void ShowRewardedAdNow();
  void rew();
  void OnRewardedVideoComplete();
  void reviveMe();
  void getDoubleCoins();
  void levelFail();
  void PauseGame();
  void ResumeGame();
  void NextLevel();
  void NextLevel2();
  void RetryLevel();
  void RetryLevel2();
  void MainMenu();
  void MainMenu2();
  void EnableAudio();
  void DisableAudio();
  void SetGameOverReason(std::int32_t reasonIndex);

  // The controller most recently created (cleared when it goes).
  static inline zelko_GameController* instance = nullptr;

  // Authored.
  Scenes PreviousScene = Scenes::LevelSelection;
  Scenes NextScene = Scenes::MainMenu;
  Game_Dialogues Game_Elements;
  engine::ObjectRef carController;
  SFX_Objects SFX_Elements;
  std::int32_t PlayableLevels = 10;
  std::vector<Level_Data> Levels;
  bool ReasonBased = false;
  std::vector<GameOver> States;
  engine::ComponentRef<engine::Image> starSlider;
  engine::ComponentRef<engine::Image> completedSlider;
  std::vector<std::int32_t> LevelBonus;
  engine::ComponentRef<engine::Label> LevelBonusText;
  engine::ComponentRef<engine::Label> TimeBonusText;
  engine::ComponentRef<engine::Label> totalCoins;
  float GameWinDelay = 0.0F;
  float GameLooseDelay = 0.0F;
  std::vector<engine::ObjectRef> playableCars;
  engine::ObjectRef carCamera;
  std::int32_t StartLevel = 1;
  // Shown on the success panel and on the continue offer when the player asks for a video and none
  // is loaded: the button stays, and the player knows why nothing happened.
  engine::ObjectRef NoVideoText;
  engine::ObjectRef NoReviveVideoText;
  // Shown by the next-level control on the last level: every level is done; its own button leads
  // back to the main menu.
  engine::ObjectRef AllLevelsComplete;
  // Where the loss panels say why the level was lost (the text of States[reason]).
  engine::ComponentRef<engine::Label> FailReasonText;
  engine::ComponentRef<engine::Label> ContinueReasonText;

  // The controller's own.
  engine::ObjectRef PlayerMain;
  bool TimerPaused = false;
  std::int32_t ObjectivesLeft = 0;
  float LevelTime = 0.0F;
  float OriginalTime = 0.0F;

  // Read by tests and the scene dump.
  [[nodiscard]] std::int32_t finishCount() const { return FinishCount; }
  [[nodiscard]] std::int32_t currentLevelNumber() const { return currentLevel; }
  [[nodiscard]] std::int32_t timeBonus() const { return tempTimeBonus; }
  [[nodiscard]] bool timerEnabled() const { return isTimerEnabled; }
  [[nodiscard]] bool offersRevive() const { return revive; }
  [[nodiscard]] bool offersDoubleCoins() const { return doubleCoins; }
  // The level has been won or lost (an ending has begun) and not revived since: finishes and fail
  // zones count for nothing now.
  [[nodiscard]] bool levelEnded() const { return ending; }
  // The reason of the last loss (States index), -1 before any.
  [[nodiscard]] std::int32_t lossReason() const { return lossReason_; }
  [[nodiscard]] const LevelBounds& bounds() const { return bounds_; }
  // Set-up found the chosen level or car unplayable in this scene.
  [[nodiscard]] bool refusedSetUp() const { return refused; }
  [[nodiscard]] const std::string& timeText() const { return time; }
  [[nodiscard]] engine::GameObject* soundEffectPlayer() const { return FX_AudioSource.get(); }
  // The objective now current (null when none is).
  [[nodiscard]] const Objectives_Info* currentObjective() const;
  // The chosen car (null when the scene has none for the chosen index).
  [[nodiscard]] engine::GameObject* chosenCar() const;

 private:
  [[nodiscard]] Level_Data* currentLevelData();
  [[nodiscard]] const Level_Data* currentLevelData() const;
  void setActive(const engine::ObjectRef& object, bool active);
  [[nodiscard]] std::int32_t levelBonus() const;
  [[nodiscard]] std::vector<std::string> SetUpProblemsOf(std::int32_t level) const;
  void playOneShot(const engine::AudioClip& clip);
  // Every way the player drives the car (keys, gamepad, touch) and the pause control, on or off.
  void setPlayerControls(bool on);
  void resumeClockAndSound();
  void setDrivingButtons(bool on);

  glm::vec3 carLastPosition{0.0F};
  glm::quat carLastRotation;
  bool toggle = false;
  bool revive = false;
  bool doubleCoins = false;
  engine::ObjectRef AudioSource_Parent;
  engine::ObjectRef FX_AudioSource;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  std::string time;
  std::int32_t reward = 0;
  float TimePerct = 0.0F;
  std::int32_t currentLevel = 0;
  std::int32_t currentPlayer = 0;
  std::int32_t FinishCount = 0;
  bool isTimerEnabled = false;
  std::int32_t Rewardamount = 0;
  std::int32_t tempTimeBonus = 0;
  // Set-up found the scene unplayable and sent the player back to the main menu.
  bool refused = false;
  // An ending routine has started for this attempt (cleared by revive).
  bool ending = false;
  // A win or loss panel is on the screen: pause and back do nothing.
  bool endPanelShown_ = false;
  std::int32_t lossReason_ = -1;
  LevelBounds bounds_;
};
