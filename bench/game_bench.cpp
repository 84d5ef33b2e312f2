// The real game, headless: one fixed step of the authored gameplay scene with the player's car
// driving (level 1 and level 10; the target is 1 % of a 120 Hz frame, 83 us), and the autoplay
// through the menus and all ten levels, reported as game time over wall-clock time (the target is
// 300 times real time).
#include <chrono>
#include <ctime>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/app/preferences.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_module.h"
#include "game/autoplay/autoplay.h"
#include "game/progress/game_manager.h"

namespace {

// A fresh data directory and the process set-up that the executable does.
void setUpProcess(const std::string& name) {
  engine::Engine::reset();
  GameManager::ResetForTests();
  const auto dir = std::filesystem::temp_directory_path() / ("drivetime-game-bench-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Application::setPersistentDataPath(dir);
  engine::Preferences::open(dir / engine::Preferences::kFileName);
  engine::Random::seed(1);
  installGameOnce();
  engine::RenderModule::install();
  engine::SceneManager::setSource(nullptr);
}

void GameplayFixedStep(benchmark::State& state) {
  setUpProcess("step");
  GameManager::Instance().CurrentLevel = static_cast<std::int32_t>(state.range(0));
  GameManager::Instance().CurrentPlayer = 0;
  if (!engine::detail::SceneAccess::loadNow("Gameplay")) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  // Past the countdown's start, the car rolling with the throttle held.
  for (int i = 0; i < 120; ++i) {
    engine::Input::beginFrame();
    engine::Input::setKey(engine::Key::Up, true);
    engine::Engine::frame(engine::Time::fixedDeltaTime());
  }
  // One 0.02 s frame holds exactly one fixed step, and its updates and (quiet) render.
  for (auto _ : state) {
    engine::Input::beginFrame();
    engine::Input::setKey(engine::Key::Up, true);
    engine::Engine::frame(engine::Time::fixedDeltaTime());
  }
  engine::Input::setKey(engine::Key::Up, false);
  engine::Engine::reset();
}
BENCHMARK(GameplayFixedStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void HeadlessAutoplayAllLevels(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;  // a shared machine's wall clock counts other programs' turns too
  int won = 0;
  for (auto _ : state) {
    setUpProcess("autoplay");
    engine::detail::SceneAccess::loadNow("SplashScreen");
    Autoplay autoplay(Autoplay::Options{});
    constexpr float kDt = 1.0F / 60.0F;
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    while (!autoplay.finished() && frames < 200000) {
      engine::Input::beginFrame();
      autoplay.step();
      engine::Engine::frame(kDt);
      ++frames;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    gameSeconds += static_cast<double>(frames) * kDt;
    won = autoplay.levelsWon();
    engine::Engine::reset();
  }
  if (won != 10) state.SkipWithError("the autoplay did not win all ten levels");
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = gameSeconds / wallSeconds;
  state.counters["x_real_time_cpu"] = gameSeconds / cpuSeconds;
}
BENCHMARK(HeadlessAutoplayAllLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
