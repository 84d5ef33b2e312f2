// The engine's own costs: reading the largest scene file, and a frame of the object model with a
// few hundred live components (no physics, no drawing).
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/serial/scene_loader.h"

namespace {

// The loaded roots are destroyed at the end of each pass, so the time covers freeing the object
// tree as well as reading it.
void SceneFileLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto r = engine::SceneLoader::loadScene("Gameplay");
    if (!r.ok()) {
      // SkipWithError does not leave the loop by itself; the break does.
      state.SkipWithError(r.errors.front().c_str());
      break;
    }
    benchmark::DoNotOptimize(r.roots.size());
  }
}
BENCHMARK(SceneFileLoad)->Unit(benchmark::kMillisecond);

class Spinner : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Spinner)
 public:
  // At the benchmark's 1/60 s frame this turns the object 1.5 degrees per update.
  void update() override { transform().rotate({0.0F, 90.0F * engine::Time::deltaTime(), 0.0F}); }
};

void FrameWithLiveComponents(benchmark::State& state) {
  installGameOnce();
  engine::Engine::reset();
  // Set after installGameOnce(), which installs the game's own list and would otherwise replace
  // this one on the first call.
  engine::SceneManager::setBuildList({"MainMenu"});
  // This source succeeds without adding any roots, so the objects created below are the scene's
  // whole load.
  engine::SceneManager::setSource(
      [](const std::string&, std::vector<std::shared_ptr<engine::GameObject>>&) { return true; });
  engine::detail::SceneAccess::loadNow("MainMenu");
  // Each pass makes two objects but one component: an argument of 1000 gives 2000 objects and 1000
  // spinners, and 0 measures the bare frame.
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& o = engine::GameObject::create("spinner" + std::to_string(i));
    o.addComponent<Spinner>();
    engine::GameObject::create("child", &o);
  }
  for (auto _ : state) engine::Engine::frame(1.0F / 60.0F);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Engine::reset();
}
BENCHMARK(FrameWithLiveComponents)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A generated scene file of 1,000 objects, each with a transform and a component with fields.
void ThousandObjectSceneFile(benchmark::State& state) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 1000; ++i) {
    // JSON allows no trailing comma, so the separator goes before every object but the first.
    if (i > 0) text += ",";
    text +=
        R"({"id": "o)" + std::to_string(i) + R"(", "name": "Object )" + std::to_string(i) +
        R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "components": [{"type": "Camera", "fieldOfView": 60}]})";
  }
  text += "]}";
  // The text is complete before timing starts, so building it is not counted.
  for (auto _ : state) {
    auto r = engine::SceneLoader::loadText(text, "generated.json");
    if (!r.ok()) {
      state.SkipWithError(r.errors.front().c_str());
      break;
    }
    benchmark::DoNotOptimize(r.roots.size());
  }
}
BENCHMARK(ThousandObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
