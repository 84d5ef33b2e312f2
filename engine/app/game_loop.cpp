#include "engine/app/game_loop.h"

#include <utility>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameLoop::GameLoop(Backend& backend, RunOptions options) : backend_(backend), options_(std::move(options)) {}

bool GameLoop::lastFrame(bool windowOpen) const {
  if (!windowOpen || Application::quitRequested()) return true;
  if (options_.finished && options_.finished()) return true;
  if (options_.frames >= 0) return frame_ >= options_.frames;
  // Without a frame limit a run with no player and nobody driving it would never end.
  return !options_.driven && !backend_.interactive() && frame_ >= kIdleFrameLimit;
}

bool GameLoop::step() {
  if (over_) return false;
  if (options_.frames >= 0 && frame_ >= options_.frames) {
    over_ = true;
    return false;
  }
  Input::beginFrame();
  const bool windowOpen = backend_.pollEvents();
  ++frame_;
  if (options_.beforeFrame) options_.beforeFrame(frame_);
  Engine::frame(backend_.frameTime());
  over_ = lastFrame(windowOpen);
  // A window's picture is read from the back buffer, before it is presented.
  if (over_) takeScreenshot();
  backend_.present();
  return !over_;
}

void GameLoop::takeScreenshot() {
  if (screenshotTaken_ || options_.screenshot.empty()) return;
  screenshotTaken_ = true;
  if (!backend_.screenshot(options_.screenshot)) {
    log::error("Could not write the screenshot {}", options_.screenshot.string());
    exitCode_ = kExitFailed;
  }
}

int GameLoop::finish() {
  over_ = true;
  takeScreenshot();
  return exitCode_;
}

int runGame(Backend& backend, RunOptions options) {
  GameLoop loop(backend, std::move(options));
  while (loop.step()) {}
  return loop.finish();
}

}  // namespace engine
