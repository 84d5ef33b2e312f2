// Rendering costs. The CPU side (gathering the scene's draw lists and painting the UI into its
// list) runs anywhere; the frame times of real windows need a display (run under xvfb-run, where
// Mesa draws in software) and report the median and the 95th and 99th percentiles per scene.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <cmath>
#include "engine/app/application.h"
#include "engine/app/game_loop.h"
#include "engine/app/input.h"
#include "engine/core/assets.h"

#include <nlohmann/json.hpp>

#include "bench/bench_setup.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_draw_list.h"
#include "engine/serial/scene_loader.h"
#include "game/menus/scenes.h"
#include "game/progress/game_manager.h"
#ifdef DRIVETIME_HAS_SDL
#include "engine/backend/sdl/gl_device.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/render/graphics.h"
#endif

namespace {

// A driving scene of the size of a level: grass, a grid of roads, blocks of houses, trees, a car
// of boxes and wheels, a glowing finish column, the chase camera with motion blur and a HUD-sized
// canvas. It does not depend on the authored scenes, so figures stay comparable as they change.
std::string drivingScene() {
  nlohmann::json objects = nlohmann::json::array();
  auto mesh = [](const std::string& shape, nlohmann::json pos, nlohmann::json scale, nlohmann::json color,
                 const std::string& pattern = "None", bool emissive = false, double alpha = 1.0) {
    static int id = 0;
    return nlohmann::json{{"id", "m" + std::to_string(++id)},
                          {"name", "Mesh"},
                          {"transform", {{"position", pos}, {"scale", scale}}},
                          {"components",
                           {{{"type", "MeshRenderer"},
                             {"mesh", shape},
                             {"color", color},
                             {"pattern", pattern},
                             {"emissive", emissive},
                             {"alpha", alpha}}}}};
  };
  objects.push_back(mesh("Plane", {0, 0, 0}, {1200, 1, 1200}, {0.35, 0.6, 0.3, 1}, "Grass"));
  for (int i = -4; i <= 4; ++i) {
    objects.push_back(mesh("Plane", {i * 80, 0.02, 0}, {10, 1, 800}, {0.2, 0.2, 0.22, 1}, "Road"));
    objects.push_back(mesh("Plane", {0, 0.021, i * 80}, {800, 1, 10}, {0.2, 0.2, 0.22, 1}, "Road"));
  }
  for (int x = -4; x < 4; ++x) {
    for (int z = -4; z < 4; ++z) {
      for (int k = 0; k < 4; ++k) {
        const double h = 6 + ((x * 7 + z * 13 + k * 5) % 9) * 2;
        objects.push_back(mesh("Box", {x * 80 + 25 + (k % 2) * 30, h / 2, z * 80 + 25 + (k / 2) * 30}, {16, h, 16},
                               {0.7 + 0.05 * (k % 3), 0.6, 0.5, 1}));
      }
      objects.push_back(mesh("Cylinder", {x * 80 + 40, 1.5, z * 80 + 12}, {0.5, 3, 0.5}, {0.4, 0.3, 0.2, 1}));
      objects.push_back(mesh("Cone", {x * 80 + 40, 4.5, z * 80 + 12}, {3, 4, 3}, {0.2, 0.5, 0.25, 1}));
    }
  }
  objects.push_back(mesh("Cylinder", {0, 10, 200}, {8, 20, 8}, {1, 0.85, 0.2, 1}, "None", true, 0.35));
  objects.push_back(mesh("Plane", {60, 0.03, 120}, {30, 1, 30}, {0.2, 0.4, 0.8, 1}, "Water"));
  nlohmann::json car = {
      {"id", "car"}, {"name", "Car"}, {"transform", {{"position", {0, 0, 0}}}}, {"children", nlohmann::json::array()}};
  car["children"].push_back(mesh("Box", {0, 0.7, 0}, {1.8, 0.6, 4}, {0.9, 0.2, 0.2, 1}));
  car["children"].push_back(mesh("Box", {0, 1.25, -0.2}, {1.5, 0.5, 2}, {0.2, 0.25, 0.35, 1}));
  for (int w = 0; w < 4; ++w) {
    nlohmann::json wheel =
        mesh("Cylinder", {w % 2 == 0 ? -0.9 : 0.9, 0.35, w < 2 ? 1.3 : -1.3}, {0.7, 0.3, 0.7}, {0.1, 0.1, 0.1, 1});
    wheel["transform"]["rotation"] = {0, 0, 90};
    car["children"].push_back(wheel);
  }
  objects.push_back(car);
  objects.push_back({{"id", "cam"},
                     {"name", "Camera"},
                     {"tag", "MainCamera"},
                     {"transform", {{"position", {0, 3, -7}}, {"rotation", {12, 0, 0}}}},
                     {"components",
                      {{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 600}},
                       {{"type", "FastMotionBlur"},
                        {"Distance", 0.4},
                        {"FastFilter", 4},
                        {"motionBlurMaterial", "fast_motion_blur"}}}}});
  nlohmann::json canvas = {
      {"id", "ui"}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < 6; ++i) {
    canvas["children"].push_back(
        {{"id", "w" + std::to_string(i)},
         {"name", "Widget"},
         {"components",
          {{{"type", "RectTransform"},
            {"anchorMin", {0, 1}},
            {"anchorMax", {0, 1}},
            {"anchoredPosition", {120 + i * 180, -60}},
            {"sizeDelta", {160, 60}}},
           {{"type", "Image"}, {"color", {0.1, 0.1, 0.15, 0.7}}},
           {{"type", "Label"}, {"text", "Label " + std::to_string(i)}, {"color", {1, 1, 1, 1}}}}}});
  }
  objects.push_back(canvas);
  return nlohmann::json{{"objects", objects}}.dump();
}

void loadScene(const std::string& name) {
  installGameOnce();
  engine::Engine::reset();
  engine::SceneManager::setBuildList(SceneBuildList());
  if (name == "Driving") {
    const std::string text = drivingScene();
    engine::SceneManager::setSource(
        [text](const std::string& n, std::vector<std::shared_ptr<engine::GameObject>>& roots) {
          auto r = engine::SceneLoader::loadText(text, n + ".json");
          if (!r.ok()) return false;
          roots = std::move(r.roots);
          return true;
        });
    engine::detail::SceneAccess::loadNow("Gameplay");
  } else {
    engine::SceneLoader::install();
    // DRIVETIME_BENCH_LEVEL=N: the gameplay scene plays level N (default the first).
    if (const char* level = std::getenv("DRIVETIME_BENCH_LEVEL"); level != nullptr && name == "Gameplay")
      GameManager::Instance().CurrentLevel = std::max(1, std::atoi(level));
    engine::detail::SceneAccess::loadNow(name);
  }
  engine::Engine::run(3);
}

// Drives the camera and the car down the road, so the blur has motion to work with.
void driveCamera(long long frame) {
  const float z = static_cast<float>(frame) * 0.5F;
  if (auto* car = engine::GameObject::find("Car")) car->transform().setPosition({0.0F, 0.0F, z});
  if (auto* cam = engine::GameObject::find("Camera")) {
    cam->transform().setPosition({std::sin(static_cast<float>(frame) * 0.02F) * 1.5F, 3.0F, z - 7.0F});
  }
}

void BM_GatherScene(benchmark::State& state, const std::string& scene) {
  loadScene(scene);
  engine::SceneDrawList list;
  for (auto _ : state) {
    engine::RenderModule::gather(list, {0.0F, 2.0F, -6.0F});
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.translucent.size());
  engine::Engine::reset();
}

void BM_PaintUi(benchmark::State& state, const std::string& scene) {
  loadScene(scene);
  engine::UiDrawList list;
  for (auto _ : state) {
    list.clear();
    engine::UiCanvasPainter::paint(list, {1280.0F, 720.0F});
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.commands().size());
  engine::Engine::reset();
}

#ifdef DRIVETIME_HAS_SDL
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  return v[i];
}

// One windowed run of `frames` frames; the first 30 (start-up, shader compiles) are left out.
// At `mode` quality: High is the fixed best (the figures before adaptive quality), Low the
// cheapest step; Auto lets the governor hold 60 frames a second. Unpaced, a frame's time is its
// raw cost; `paced`, the window holds frames to 60 a second as a player's run does, a frame's time
// is the interval the player sees, and the run reports the share of frames within 10 % of
// 16.7 ms. Auto also reports the step it ended on and how often it changed step while measured.
void BM_WindowFrames(benchmark::State& state, const std::string& scene, engine::QualityMode mode, bool paced) {
  if (!engine::sdl::displayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  std::vector<double> times;
  // The governor's first windows are it finding its step: paced figures start after 300 frames.
  const std::size_t skip = paced ? 330 : 30;
  // The process's CPU time over the measured frames (every thread: the game's and the software
  // rasteriser's). On a loaded machine a frame waits for its share of the cores, so this is the
  // work a frame costs, which the frame time alone does not show.
  std::clock_t cpuAtStart = 0;
  std::clock_t cpuAtEnd = 0;
  engine::sdl::GlDevice::FrameCounts counted;
  long long countedFrames = 0;
  int changes = 0;
  // Measured frames at each of the governor's steps.
  std::array<int, engine::QualityGovernor::kSteps> atStep{};
  for (auto _ : state) {
    loadScene(scene);
    times.clear();
    engine::sdl::WindowOptions o;
    o.vsync = false;
    o.audio = false;
    o.fixedFrameTime = 1.0F / 60.0F;
    o.pacing = paced ? engine::sdl::WindowOptions::Pacing::On : engine::sdl::WindowOptions::Pacing::Off;
    // A bigger window (DRIVETIME_BENCH_WINDOW=2560x1440, the Xvfb screen as large) is the load a
    // slower device would be: more pixels for the same scene.
    if (const char* size = std::getenv("DRIVETIME_BENCH_WINDOW")) (void)std::sscanf(size, "%dx%d", &o.width, &o.height);
    // DRIVETIME_BENCH_WHOLE_FRAMES=1: every frame drawn whole, as on a window that does not keep them.
    if (std::getenv("DRIVETIME_BENCH_WHOLE_FRAMES") != nullptr) o.partialFrames = false;
    engine::sdl::SdlBackend window(o);
    if (!window.open()) {
      state.SkipWithError("no window could be opened");
      return;
    }
    engine::QualityGovernor::instance().reset();
    engine::QualityGovernor::instance().setMode(mode);
    engine::RunOptions run;
    // Paced runs are the governor's comparison: the same stretch of play at each setting.
    run.frames = paced ? 630 : 330;
    if (scene == "Driving") run.beforeFrame = driveCamera;
    // In the authored level the player's car drives straight on with the throttle held.
    if (scene == "Gameplay") run.beforeFrame = [](long long) { engine::Input::setKey(engine::Key::Up, true); };
    engine::GameLoop loop(window, std::move(run));
    int lastStep = engine::QualityGovernor::instance().step();
    for (bool more = true; more;) {
      const auto start = std::chrono::steady_clock::now();
      more = loop.step();
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (times.size() == skip) cpuAtStart = std::clock();
      const int stepNow = engine::QualityGovernor::instance().step();
      if (times.size() > 330) {
        if (stepNow != lastStep) ++changes;
        ++atStep[static_cast<std::size_t>(stepNow)];
      }
      lastStep = stepNow;
      if (const auto* gl = dynamic_cast<const engine::sdl::GlDevice*>(&engine::Graphics::device());
          gl != nullptr && times.size() > 30) {
        const auto& c = gl->frameCounts();
        counted.draws += c.draws;
        counted.programs += c.programs;
        counted.targets += c.targets;
        counted.passes += c.passes;
        counted.pixelsDrawn += c.pixelsDrawn;
        ++countedFrames;
      }
    }
    cpuAtEnd = std::clock();
    loop.finish();
  }
  if (times.size() > skip) times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(skip));
  if (paced) {
    constexpr double kTarget = engine::QualityGovernor::kTargetSeconds;
    state.counters["within10pct"] =
        static_cast<double>(std::count_if(times.begin(), times.end(),
                                          [](double t) { return std::abs(t - kTarget) <= 0.1 * kTarget; })) /
        static_cast<double>(std::max<std::size_t>(times.size(), 1));
  }
  if (mode == engine::QualityMode::Auto) {
    state.counters["step"] = engine::QualityGovernor::instance().step();
    state.counters["scale"] = engine::QualityGovernor::instance().renderScale();
    state.counters["changes"] = changes;
    // The step it held longest while measured (where it ended may be a trial).
    state.counters["held"] = static_cast<double>(std::max_element(atStep.begin(), atStep.end()) - atStep.begin());
  }
  engine::QualityGovernor::instance().reset();
  state.counters["median_ms"] = percentile(times, 0.5) * 1000.0;
  state.counters["p95_ms"] = percentile(times, 0.95) * 1000.0;
  state.counters["p99_ms"] = percentile(times, 0.99) * 1000.0;
  // What a frame asks of the GPU, on average over the measured frames.
  const auto perFrame = [&](long long n) {
    return static_cast<double>(n) / static_cast<double>(std::max(countedFrames, 1LL));
  };
  state.counters["cpu_ms"] = 1000.0 * static_cast<double>(cpuAtEnd - cpuAtStart) / CLOCKS_PER_SEC /
                            static_cast<double>(std::max<std::size_t>(times.size(), 1));
  state.counters["draws"] = perFrame(counted.draws);
  state.counters["programs"] = perFrame(counted.programs);
  state.counters["targets"] = perFrame(counted.targets);
  state.counters["passes"] = perFrame(counted.passes);
  // The share of the screen's pixels a frame drew again (under 1 where only what changed is drawn).
  state.counters["drawn"] = perFrame(counted.pixelsDrawn) / (static_cast<double>(engine::Screen::width()) *
                                                             static_cast<double>(std::max(engine::Screen::height(), 1)));
  engine::Engine::reset();
}
#endif

const bool registered = [] {
  engine::Application::setPersistentDataPath(std::filesystem::temp_directory_path() / "drivetime-render-bench");
  // Another assets folder (a scene variant under test), as the game's --assets gives one.
  if (const char* assets = std::getenv("DRIVETIME_BENCH_ASSETS")) engine::Assets::setRoot(assets);
  for (const char* scene : {"Driving", "MainMenu", "Gameplay"}) {
    benchmark::RegisterBenchmark((std::string("BM_GatherScene/") + scene).c_str(), BM_GatherScene, std::string(scene));
    benchmark::RegisterBenchmark((std::string("BM_PaintUi/") + scene).c_str(), BM_PaintUi, std::string(scene));
#ifdef DRIVETIME_HAS_SDL
    benchmark::RegisterBenchmark((std::string("BM_WindowFrames/") + scene).c_str(), BM_WindowFrames, std::string(scene),
                                 engine::QualityMode::High, false)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    if (std::string(scene) != "MainMenu") {
      // The governor against the fixed high setting, both paced as a player's run is, and the
      // raw cost of the cheapest step.
      struct Variant {
        const char* name;
        engine::QualityMode mode;
        bool paced;
      };
      for (const Variant& v : {Variant{"BM_WindowFramesPaced/", engine::QualityMode::High, true},
                               Variant{"BM_WindowFramesAuto/", engine::QualityMode::Auto, true},
                               Variant{"BM_WindowFramesLow/", engine::QualityMode::Low, false}}) {
        benchmark::RegisterBenchmark((std::string(v.name) + scene).c_str(), BM_WindowFrames, std::string(scene),
                                     v.mode, v.paced)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
#endif
  }
  return true;
}();

}  // namespace
