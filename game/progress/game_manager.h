#pragma once
// The process-wide state of the running game that is not persisted: whether progress has been
// loaded, the chosen level and car, the running level's objectives and outcome, and the control
// scheme. It outlives scene changes, so the menus hand their choices to the gameplay scene through
// it. The level operations reach the level controller by looking up the object tagged
// "GameController" at the moment of the call.
#include <cstdint>
#include <string>

class GameManager {
 public:
  static constexpr const char* kLoose = "Loose";

  // Created with the defaults on first use; never replaced.
  static GameManager& Instance();

  // An objective was reached.
  void TaskComplete();
  // The level is lost; the reason index is handed on to the level controller.
  void GameLoose(std::int32_t reasonIndex);
  void PauseTimer();
  void ResumeTimer();

  // The main menu's control choice: 1 steering wheel, 2 arrows, anything else changes nothing.
  void SetControlScheme(std::int32_t choice);

  // The first-time initialisation every scene controller runs from its start while Initialized is
  // false: a fresh progress record, loaded from the file, then the flag.
  static void InitializeGame();
  // Tests start each case from a fresh process state.
  static void ResetForTests();

  bool Initialized = false;
  std::int32_t CurrentLevel = 1;
  std::int32_t CurrentPlayer = 1;
  bool isParked = false;
  // Empty stands for none.
  std::string GameStatus;
  std::int32_t Objectives = 0;
  bool steeringControl = false;
  bool arrowControl = true;

 private:
  GameManager() = default;
};
