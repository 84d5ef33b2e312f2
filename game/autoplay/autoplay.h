#pragma once
// The game playing itself (--autoplay): through the menus to a level and a car, then driving
// through every objective with the car's autopilot, level after level. It works the way a player
// does, through the controllers' own handlers, so an autoplay run exercises the real game.
#include <cstdint>

class Autoplay {
 public:
  struct Options {
    // 0: the highest open level, then on level after level until the last one is won.
    std::int32_t level = 0;
    std::int32_t car = 0;
  };
  explicit Autoplay(Options options) : options_(options) {}

  // Called before every frame.
  void step();
  [[nodiscard]] bool finished() const { return finished_; }
  // True when the run stopped because the game stopped moving on (a scene that never came, a
  // button that did nothing): the run failed, whatever it won before.
  [[nodiscard]] bool stuck() const { return stuck_; }
  [[nodiscard]] int levelsWon() const { return levelsWon_; }
  [[nodiscard]] int levelsLost() const { return levelsLost_; }

  // Frames the autoplay waits in a menu before it acts, as a player would look first.
  static constexpr long long kMenuPause = 45;
  // Frames it looks at an outcome panel before it goes on.
  static constexpr long long kOutcomePause = 90;
  // Attempts at one level before the run gives up on it.
  static constexpr int kAttempts = 3;
  // Frames the splash or a menu may stay on screen before the run counts as stuck: a menu acts
  // after kMenuPause and a load takes a few frames, so 20 s of game time is far beyond either.
  static constexpr long long kStuckFrames = 20 * 60;

 private:
  void menu();
  void levelSelection();
  void carSelection();
  void gameplay();

  Options options_;
  long long sceneFrames_ = 0;
  long long outcomeFrames_ = 0;
  int lastScene_ = -1;
  bool acted_ = false;
  bool finished_ = false;
  bool stuck_ = false;
  int levelsWon_ = 0;
  int levelsLost_ = 0;
  int attempts_ = 0;
};
