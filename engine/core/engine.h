#pragma once
// The main loop's frame, in the order of docs/frame_order.md:
//   1 input (GameLoop and the backend, before frame()), clocks, modules' frame start
//   2 due scene load, pending starts
//   3 fixed steps: components, then modules (physics, triggers)  4 update  5 routines, repeated calls
//   6 late update  7 tweens  8 render  then end of frame: destroys, immediate scene loads.
// Subsystems that are not components (physics world, tweens, renderer, audio) join as modules.
#include <memory>
#include <vector>

namespace engine {

class Scene;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void fixedStep(float /*dt*/) {}
  virtual void frameStart() {}
  virtual void tweens() {}
  virtual void render() {}
  // The active scene is about to be replaced (before its objects are disabled and destroyed).
  virtual void sceneUnloading(Scene& /*scene*/) {}
  // Tests reset the process between cases.
  virtual void reset() {}
};

class Engine {
 public:
  static void addModule(std::shared_ptr<EngineModule> module);
  template <class T>
  static T* module() {
    for (const auto& m : modules()) {
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    }
    return nullptr;
  }
  [[nodiscard]] static const std::vector<std::shared_ptr<EngineModule>>& modules();

  // Runs one frame of `unscaledDt` seconds.
  static void frame(float unscaledDt);
  // Runs `count` frames of a fixed length (headless runs and tests).
  static void run(int count, float dt = 1.0F / 60.0F);

  // Forgets every scene, routine, clock value and module state: a fresh process for tests.
  static void reset();

 private:
  // Components that have not started yet and are live start now (frame step 2).
  static void runPendingStarts();
};

}  // namespace engine
