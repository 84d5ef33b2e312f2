// Physics costs: one fixed step with a car driving among static colliders (the car's controller,
// its nitro, the world step and the trigger check), and the world step alone. A phone frame at
// 120 Hz is 8.3 ms; a fixed step should stay far below one hundredth of it.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/serial/scene_loader.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"

namespace {

// A ground slab, `boxes` static boxes in rows beside the road, a few trigger volumes on it, and a
// sedan driving in circles.
std::string sceneText(int boxes) {
  std::string s = R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [400, 1, 400]},
     "components": [{"type": "BoxCollider"}]},
    {"prefab": "cars/sedan.json", "id": "car", "name": "Car", "transform": {"position": [0, 0.6, 0]}})";
  for (int i = 0; i < boxes; ++i) {
    const int row = i % 20;
    const int col = i / 20;
    s += R"(, {"id": "b)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(-60 + col * 12) +
         ", 1, " + std::to_string(-100 + row * 10) +
         R"(], "scale": [4, 2, 4]}, "components": [{"type": "BoxCollider"}]})";
  }
  for (int i = 0; i < 5; ++i) {
    s += R"(, {"id": "t)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i * 20) +
         R"(, 2, 30]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [9, 4, 9]}]})";
  }
  return s + "]}";
}

engine::CarController* setUp(int boxes) {
  installGameOnce();
  engine::Engine::reset();
  engine::SceneManager::setBuildList({"MainMenu"});
  const std::string text = sceneText(boxes);
  engine::SceneManager::setSource(
      [text](const std::string& name, std::vector<std::shared_ptr<engine::GameObject>>& roots) {
        auto r = engine::SceneLoader::loadText(text, name + ".json");
        roots = std::move(r.roots);
        return r.ok();
      });
  engine::detail::SceneAccess::loadNow("MainMenu");
  auto* car = engine::GameObject::find("Car")->getComponent<engine::CarController>();
  car->gameObject().getComponent<engine::DrivingControls>()->setEnabled(false);
  car->input.throttle = 0.6F;
  car->input.steer = 0.5F;
  engine::Engine::run(100, engine::Time::fixedDeltaTime());  // settled and rolling
  return car;
}

void FixedStepCarAmongStatics(benchmark::State& state) {
  setUp(static_cast<int>(state.range(0)));
  // One 0.02 s frame holds exactly one fixed step: components, vehicle, world, triggers.
  for (auto _ : state) engine::Engine::frame(engine::Time::fixedDeltaTime());
  state.counters["objects"] = static_cast<double>(engine::PhysicsWorld::instance().objectCount());
  engine::Engine::reset();
}
BENCHMARK(FixedStepCarAmongStatics)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void WorldStepAlone(benchmark::State& state) {
  setUp(static_cast<int>(state.range(0)));
  auto& world = engine::PhysicsWorld::instance();
  for (auto _ : state) world.fixedStep(engine::Time::fixedDeltaTime());
  engine::Engine::reset();
}
BENCHMARK(WorldStepAlone)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
