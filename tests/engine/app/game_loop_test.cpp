// The one main loop: when a run ends, what the screenshot does to the exit code, and that the
// browser's way of driving it (one step() per animation frame) runs the same frames as runGame.
#include "engine/app/game_loop.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace {

// Records what the loop asked of it, in order.
class FakeBackend final : public engine::Backend {
 public:
  explicit FakeBackend(bool interactive = false) : interactive_(interactive) {}
  [[nodiscard]] std::string name() const override { return "fake"; }
  bool pollEvents() override {
    calls.push_back("poll");
    return ++polls != closeAtPoll;
  }
  [[nodiscard]] float frameTime() override { return 1.0F / 60.0F; }
  void present() override { calls.push_back("present"); }
  bool screenshot(const std::filesystem::path& file) override {
    calls.push_back("screenshot " + file.string());
    return screenshotWorks;
  }
  [[nodiscard]] bool interactive() const override { return interactive_; }

  std::vector<std::string> calls;
  int polls = 0;
  int closeAtPoll = -1;
  bool screenshotWorks = true;

 private:
  bool interactive_;
};

using GameLoopTest = testing_support::EngineTest;

TEST_F(GameLoopTest, EndsWhereTheRunSaysSo) {
  struct Case {
    const char* what;
    bool interactive;
    long long frames;
    bool driven;
    long long expected;
  };
  const Case cases[] = {
      {"a frame limit", false, 5, false, 5},
      {"a frame limit in a window", true, 5, false, 5},
      {"no frame: --frames 0", false, 0, false, 0},
      {"an idle headless run stops by itself", false, -1, false, engine::kIdleFrameLimit},
      {"a driven headless run goes past the idle limit", false, engine::kIdleFrameLimit + 50, true,
       engine::kIdleFrameLimit + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBackend backend(c.interactive);
    engine::RunOptions run;
    run.frames = c.frames;
    run.driven = c.driven;
    long long seen = 0;
    run.beforeFrame = [&](long long frame) { seen = frame; };
    EXPECT_EQ(engine::runGame(backend, run), engine::kExitOk);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(backend.polls, c.expected);
  }
}

TEST_F(GameLoopTest, AWindowWithoutLimitRunsUntilItIsClosed) {
  FakeBackend backend(/*interactive=*/true);
  backend.closeAtPoll = engine::kIdleFrameLimit + 100;
  engine::GameLoop loop(backend, {});
  while (loop.step()) {}
  // The frame whose events closed the window still runs and is presented.
  EXPECT_EQ(loop.frame(), engine::kIdleFrameLimit + 100);
  EXPECT_EQ(backend.calls.back(), "present");
  EXPECT_EQ(loop.finish(), engine::kExitOk);
}

TEST_F(GameLoopTest, QuitAndTheAutoplaysEndStopTheRun) {
  {
    FakeBackend backend;
    engine::RunOptions run;
    run.frames = 100;
    run.beforeFrame = [](long long frame) {
      if (frame == 7) engine::Application::quit();
    };
    engine::GameLoop loop(backend, run);
    while (loop.step()) {}
    EXPECT_EQ(loop.frame(), 7);
  }
  engine::Application::clearQuit();
  {
    FakeBackend backend(/*interactive=*/true);
    engine::RunOptions run;
    run.driven = true;
    long long frames = 0;
    run.beforeFrame = [&](long long frame) { frames = frame; };
    run.finished = [&] { return frames >= 12; };
    EXPECT_EQ(engine::runGame(backend, run), engine::kExitOk);
    EXPECT_EQ(frames, 12);
  }
}

TEST_F(GameLoopTest, TheScreenshotIsTakenOnceBeforeTheLastFrameIsPresented) {
  FakeBackend backend;
  engine::RunOptions run;
  run.frames = 2;
  run.screenshot = "last.png";
  engine::GameLoop loop(backend, run);
  while (loop.step()) {}
  EXPECT_EQ(loop.finish(), engine::kExitOk);
  EXPECT_EQ(loop.finish(), engine::kExitOk);
  const std::vector<std::string> expected{"poll", "present", "poll", "screenshot last.png", "present"};
  EXPECT_EQ(backend.calls, expected);
}

TEST_F(GameLoopTest, AFailedScreenshotFailsTheRunInAWindowAndHeadless) {
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "window" : "headless");
    log.clear();
    FakeBackend backend(interactive);
    backend.screenshotWorks = false;
    engine::RunOptions run;
    run.frames = 3;
    run.screenshot = "nowhere/shot.png";
    EXPECT_EQ(engine::runGame(backend, run), engine::kExitFailed);
    EXPECT_TRUE(log.contains("[error] Could not write the screenshot nowhere/shot.png"));
  }
}

TEST_F(GameLoopTest, StepAfterTheEndRunsNothing) {
  FakeBackend backend;
  engine::RunOptions run;
  run.frames = 1;
  engine::GameLoop loop(backend, run);
  EXPECT_FALSE(loop.step());
  EXPECT_TRUE(loop.over());
  EXPECT_FALSE(loop.step());
  EXPECT_EQ(backend.polls, 1);
  EXPECT_EQ(engine::Time::frameCount(), 1);
}

}  // namespace
