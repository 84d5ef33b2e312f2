#include "engine/core/engine.h"

#include <cstdint>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/detail/object_tree.h"
#include "engine/core/detail/scheduler.h"
#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<EngineModule>>& moduleList() {
  static std::vector<std::shared_ptr<EngineModule>> m;
  return m;
}

// The components that run this step, gathered before the loop so that changes made by one
// component apply from the next step on (an object created now does not update in this pass).
// Plain pointers are safe for the length of a step: destroys wait for the end of the frame, and
// the live list, which owns every component of the step, is only gathered again when the tree
// changes; the copy keeps this loop's list whole when a step changes the tree.
template <class F>
void forEachIn(const std::vector<Component*>& live, F&& call) {
  const std::vector<Component*> list = live;
  for (Component* c : list) {
    if (c->isActiveAndEnabled()) call(*c);
  }
}

// The fixed, frame and late steps visit only the types that have one.
template <class F>
void forEachStepping(F&& call) {
  forEachIn(LiveComponents::stepping(), std::forward<F>(call));
}

// The live lists' generation when a pass last found every live component started: until the
// lists change again, no component can be waiting for its start.
std::uint64_t& allStartedAt() {
  static std::uint64_t g = 0;
  return g;
}

}  // namespace

void Engine::addModule(std::shared_ptr<EngineModule> module) {
  for (const auto& m : moduleList()) {
    if (m == module) return;
  }
  moduleList().push_back(std::move(module));
}

const std::vector<std::shared_ptr<EngineModule>>& Engine::modules() {
  return moduleList();
}

void Engine::runPendingStarts() {
  // A start may enable more components; they start in the same pass.
  LiveComponents::refresh();
  if (allStartedAt() == LiveComponents::generation()) return;
  for (int round = 0; round < 4; ++round) {
    bool any = false;
    forEachIn(LiveComponents::allRaw(), [&any](Component& c) {
      if (!c.lifecycle().started) {
        detail::ComponentAccess::lifecycle(c).started = true;
        any = true;
        c.start();
      }
    });
    if (!any) {
      allStartedAt() = LiveComponents::generation();
      break;
    }
  }
}

void Engine::frame(float unscaledDt) {
  auto& t = detail::ClockAccess::state();
  t.frameCount += 1;
  t.unscaledDeltaTime = unscaledDt;
  t.unscaledTime += unscaledDt;
  t.deltaTime = t.holds != 0 ? 0.0F : unscaledDt * t.timeScale;
  t.time += t.deltaTime;
  for (const auto& m : moduleList()) m->frameStart();

  // 2: a due background load, then the starts of everything new.
  detail::SceneSteps::activateDue();
  runPendingStarts();

  // 3: whole fixed steps of scaled time.
  while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    forEachStepping([](Component& c) { c.fixedUpdate(); });
    for (const auto& m : moduleList()) m->fixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  // 4-6
  forEachStepping([](Component& c) {
    if (c.lifecycle().started) c.update();
  });
  Scheduler::instance().step();
  forEachStepping([](Component& c) {
    if (c.lifecycle().started) c.lateUpdate();
  });

  // 7-8
  for (const auto& m : moduleList()) m->tweens();
  for (const auto& m : moduleList()) m->render();

  detail::SceneSteps::endOfFrame();
}

void Engine::run(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void Engine::reset() {
  LiveComponents::reset();
  detail::SceneSteps::reset();
  Scheduler::instance().clear();
  for (const auto& m : moduleList()) m->reset();
  detail::ClockAccess::reset();
}

}  // namespace engine
