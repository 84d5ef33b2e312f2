#pragma once
// The one main loop. A GameLoop runs the engine's frames on a Backend, one frame per step(), and
// owns what every run has in common: the frame limit, when the run ends, the screenshot of the last
// frame and the exit code. The desktop drives it with runGame (a plain loop, window or headless);
// a browser drives the same step() from its animation callback, so neither platform keeps a loop
// of its own that could drift from the other.
//
// Rules: the caller sets up the process and requests the first scene before the first step and
// tears it down after finish(); step() must not be called again once it has returned false.
#include <filesystem>
#include <functional>

#include "engine/backend/backend.h"

namespace engine {

struct RunOptions {
  // Stop after this many frames; below 0, until the game quits or the window closes.
  long long frames = -1;
  // Write the last frame here as PNG when the run ends (empty for none).
  std::filesystem::path screenshot;
  // A script or the autoplay drives the run. A run on a backend without a player (headless) that
  // nobody drives and that has no frame limit stops after kIdleFrameLimit frames.
  bool driven = false;
  // Called each frame after the backend's events are in and before the engine's frame: scripted
  // actions and the autoplay add their input here. The argument is the frame number, from 1.
  std::function<void(long long frame)> beforeFrame;
  // Asked after each frame; true ends the run (the autoplay has played every level it was given).
  std::function<bool()> finished;
};

// The frame limit of an undriven headless run without --frames (ten seconds of game time).
inline constexpr long long kIdleFrameLimit = 600;

// Exit codes of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;

class GameLoop {
 public:
  GameLoop(Backend& backend, RunOptions options);

  // Runs one frame: input, the frame hook, Engine::frame, the last frame's screenshot, present.
  // Returns false when the run is over (this frame was its last, or there was none to run).
  bool step();
  // Ends the run: the screenshot when no frame took it; returns the exit code (kExitOk, or
  // kExitFailed when the screenshot could not be written). Safe to call more than once.
  int finish();

  [[nodiscard]] long long frame() const { return frame_; }
  [[nodiscard]] bool over() const { return over_; }

 private:
  [[nodiscard]] bool lastFrame(bool windowOpen) const;
  void takeScreenshot();

  Backend& backend_;
  RunOptions options_;
  long long frame_ = 0;
  bool over_ = false;
  bool screenshotTaken_ = false;
  int exitCode_ = kExitOk;
};

// Runs the game on `backend` until the run ends; returns the exit code.
int runGame(Backend& backend, RunOptions options);

}  // namespace engine
