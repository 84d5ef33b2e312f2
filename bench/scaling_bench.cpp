// How the engine's costs grow with the number of objects: a scene of n meshes, n static colliders
// or n rigid bodies (1,000, 10,000 and 100,000), each loaded from a generated scene file, run for
// a few frames and torn down. Reported per object, so a flat line across the sizes is linear cost:
// load_us (parse, create, awake, the first frame), settle_us (the next ten frames, in which the
// physics world sorts what came to rest), frame_us (one frame: fixed step, updates, the draw
// lists, in the first second after the load), steady_us (the same a few seconds later),
// teardown_us (the scene replaced by an empty one: disable, destroy, leave the physics world).
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_module.h"
#include "engine/serial/scene_loader.h"

namespace {

enum class Kind { Meshes, StaticColliders, RigidBodies };

std::string objectText(Kind kind, int i) {
  // A grid 8 m apart, so the bodies fall on their own patch of ground and rest there.
  const std::string pos = "[" + std::to_string((i % 300) * 8) + ", " + (kind == Kind::RigidBodies ? "0.6" : "1") +
                          ", " + std::to_string((i / 300) * 8) + "]";
  std::string components;
  switch (kind) {
    case Kind::Meshes: components = R"({"type": "MeshRenderer", "mesh": "Box", "color": [0.7, 0.6, 0.5, 1]})"; break;
    case Kind::StaticColliders: components = R"({"type": "BoxCollider"})"; break;
    case Kind::RigidBodies: components = R"({"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1})"; break;
  }
  return R"({"id": "o)" + std::to_string(i) + R"(", "name": "Object", "transform": {"position": )" + pos +
         R"(}, "components": [)" + components + "]}";
}

std::string sceneText(Kind kind, int n) {
  // The ground reaches 100 m past the grid of the largest scene on every side (300 columns by 334
  // rows, 8 m apart), so that every body comes to rest on it.
  std::string s = R"({"objects": [
    {"id": "ground", "name": "Ground", "transform": {"position": [1196, -0.5, 1332], "scale": [2792, 1, 2864]},
     "components": [{"type": "BoxCollider"}]},
    {"id": "cam", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 20, -30], "rotation": [20, 0, 0]},
     "components": [{"type": "Camera", "farClip": 400}]})";
  s.reserve(static_cast<std::size_t>(n) * 160);
  for (int i = 0; i < n; ++i) s += ",\n" + objectText(kind, i);
  return s + "]}";
}

double microsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void SceneOfN(benchmark::State& state, Kind kind) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = sceneText(kind, n);
  double load = 0.0;
  double settle = 0.0;
  double frame = 0.0;
  double steady = 0.0;
  double teardown = 0.0;
  constexpr int kSettle = 10;
  constexpr int kFrames = 60;
  // Frames after these (the bodies asleep, the physics world done with any sorting it spreads
  // over steps) are the steady cost.
  constexpr int kRest = 120;
  installGameOnce();
  for (auto _ : state) {
    engine::Engine::reset();
    // A recorder that asks for the draw lists, as a window's device does.
    engine::Graphics::setDevice(std::make_shared<engine::RecordingDevice>());
    engine::RenderModule::install();
    engine::SceneManager::setSource(
        [&text](const std::string& name, std::vector<std::shared_ptr<engine::GameObject>>& roots) {
          if (name != "Gameplay") return true;  // every other scene is empty
          auto r = engine::SceneLoader::loadText(text, name + ".json");
          roots = std::move(r.roots);
          return r.ok();
        });
    auto start = std::chrono::steady_clock::now();
    if (!engine::detail::SceneAccess::loadNow("Gameplay")) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    engine::Engine::frame(engine::Time::fixedDeltaTime());  // starts, and the physics world takes them in
    load += microsSince(start);
    // Bullet's broadphase moves new static objects into its tree of resting ones after two steps.
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < kSettle; ++f) engine::Engine::frame(engine::Time::fixedDeltaTime());
    settle += microsSince(start);
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) engine::Engine::frame(engine::Time::fixedDeltaTime());
    frame += microsSince(start) / kFrames;
    for (int f = 0; f < kRest; ++f) engine::Engine::frame(engine::Time::fixedDeltaTime());
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) engine::Engine::frame(engine::Time::fixedDeltaTime());
    steady += microsSince(start) / kFrames;
    start = std::chrono::steady_clock::now();
    engine::detail::SceneAccess::loadNow("MainMenu");
    engine::Engine::frame(engine::Time::fixedDeltaTime());
    teardown += microsSince(start);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["load_us"] = load / runs / n;
  state.counters["settle_us"] = settle / runs / n;
  state.counters["frame_us"] = frame / runs / n;
  state.counters["steady_us"] = steady / runs / n;
  state.counters["teardown_us"] = teardown / runs / n;
  engine::Engine::reset();
  engine::Graphics::setDevice(nullptr);
}

void MeshesScene(benchmark::State& state) {
  SceneOfN(state, Kind::Meshes);
}
void StaticCollidersScene(benchmark::State& state) {
  SceneOfN(state, Kind::StaticColliders);
}
void RigidBodiesScene(benchmark::State& state) {
  SceneOfN(state, Kind::RigidBodies);
}

BENCHMARK(MeshesScene)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticCollidersScene)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RigidBodiesScene)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
