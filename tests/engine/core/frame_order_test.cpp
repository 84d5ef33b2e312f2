// One frame's order, pinned by a journal that every step writes to: modules' frame start, pending
// starts, fixed steps (components, then modules), update, routines, late update, tweens, render
// (post effects, then UI), and the destroys at the end of the frame; on a scene change, the
// modules drop the old scene before its objects go. docs/frame_order.md describes
// the same order; a change to Engine::frame that breaks it fails here.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/post_effect.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_module.h"
#include "engine/render/ui_layers.h"
#include "engine/serial/fields.h"
#include "engine/tween/tween.h"
#include "support/engine_test.h"

namespace {

// Written while a test of this file runs; the module stays installed after it, silent.
std::vector<std::string>* gJournal = nullptr;
void note(const std::string& what) {
  if (gJournal != nullptr) gJournal->push_back(what);
}

class JournalModule final : public engine::EngineModule {
 public:
  void frameStart() override { note("modules: frame start"); }
  void fixedStep(float /*dt*/) override { note("modules: fixed step"); }
  void sceneUnloading(engine::Scene& scene) override { note("modules: scene unloading " + scene.name()); }
};

class Journaled : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Journaled)
 public:
  void start() override {
    note("start");
    startRoutine(everyFrame());
  }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override {
    note("update");
    if (engine::Time::frameCount() == 1) {
      engine::Tween::scale(transform(), 2.0F, 0.001F).onComplete([] { note("tween"); });
    }
  }
  void lateUpdate() override {
    note("lateUpdate");
    if (victim != nullptr) {
      engine::GameObject::destroy(victim);
      victim = nullptr;
    }
  }
  engine::GameObject* victim = nullptr;

 private:
  engine::Routine everyFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      note("routine");
    }
  }
};
DRIVETIME_REGISTER_COMPONENT(Journaled)

class Victim : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Victim)
 public:
  void onDestroy() override { note("onDestroy"); }
};
DRIVETIME_REGISTER_COMPONENT(Victim)

class JournalEffect : public engine::PostEffect {
  DRIVETIME_COMPONENT_TYPE(JournalEffect)
 public:
  void onRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override {
    note("render: post effect");
    engine::Graphics::copy(source, destination);
  }
};
DRIVETIME_REGISTER_COMPONENT(JournalEffect)

class FrameOrder : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RenderModule::install();
    // A device that looks at the frames, so the UI is painted as in a window.
    engine::Graphics::setDevice(std::make_shared<engine::RecordingDevice>());
    static const bool installed = [] {
      engine::Engine::addModule(std::make_shared<JournalModule>());
      return true;
    }();
    (void)installed;
    uiLayer_ = engine::UiLayers::add(5000, [](engine::UiDrawList&) { note("render: UI"); });
    gJournal = &journal_;
    loadSceneText(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}, {"type": "JournalEffect"}]},
      {"name": "Journal", "components": [{"type": "Journaled"}]},
      {"name": "Victim", "components": [{"type": "Victim"}]}]})");
    journal_.clear();
  }
  void TearDown() override {
    gJournal = nullptr;
    engine::UiLayers::remove(uiLayer_);
    EngineTest::TearDown();
    engine::Graphics::setDevice(nullptr);
  }
  // Runs one frame and returns what it wrote.
  std::vector<std::string> frame(float dt) {
    journal_.clear();
    engine::Engine::frame(dt);
    return journal_;
  }

  std::vector<std::string> journal_;
  int uiLayer_ = 0;
};

TEST_F(FrameOrder, OneFrameRunsItsStepsInOrder) {
  // 0.05 s of game time holds two whole fixed steps of 0.02 s.
  const std::vector<std::string> first{"modules: frame start",
                                       "start",
                                       "fixedUpdate",
                                       "modules: fixed step",
                                       "fixedUpdate",
                                       "modules: fixed step",
                                       "update",
                                       "lateUpdate",
                                       "tween",
                                       "render: post effect",
                                       "render: UI"};
  EXPECT_EQ(frame(0.05F), first);

  engine::GameObject::find("Journal")->getComponent<Journaled>()->victim = engine::GameObject::find("Victim");
  // 0.1 s in all: the 0.01 s the first frame left over makes a third fixed step.
  const std::vector<std::string> second{"modules: frame start",
                                        "fixedUpdate",
                                        "modules: fixed step",
                                        "fixedUpdate",
                                        "modules: fixed step",
                                        "fixedUpdate",
                                        "modules: fixed step",
                                        "update",
                                        "routine",
                                        "lateUpdate",
                                        "render: post effect",
                                        "render: UI",
                                        "onDestroy"};
  EXPECT_EQ(frame(0.05F), second) << "the routine resumes after update; a destroy waits for the end of the frame";
  EXPECT_EQ(engine::GameObject::find("Victim"), nullptr);
}

TEST_F(FrameOrder, NoFixedStepRunsAtTimeScaleZero) {
  frame(0.05F);
  engine::Time::setTimeScale(0.0F);
  const std::vector<std::string> stopped{"modules: frame start", "update",    "routine", "lateUpdate",
                                         "render: post effect",  "render: UI"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(0.05F), stopped) << "frame " << i;
  engine::Time::setTimeScale(1.0F);
  const auto resumed = frame(0.05F);
  // As in any second frame of 0.05 s: the stopped frames' time is not made up for.
  EXPECT_EQ(std::count(resumed.begin(), resumed.end(), "fixedUpdate"), 3);
}

// The old scene's "Victim" is destroyed with it; the new scene's Journaled starts after both.
TEST_F(FrameOrder, ModulesDropTheOldSceneBeforeItsObjectsGo) {
  setSceneText("Next", R"({"objects": [{"name": "Journal", "components": [{"type": "Journaled"}]}]})");
  const std::vector<std::string> change{"modules: scene unloading Test", "onDestroy"};
  // What follows the first of `from` in a journal.
  const auto tail = [](const std::vector<std::string>& j, const std::string& from) {
    const auto at = std::find(j.begin(), j.end(), from);
    return std::vector<std::string>(at == j.end() ? j.end() : at + 1, j.end());
  };

  // At once: at the end of the requesting frame, after render.
  frame(0.05F);
  engine::SceneManager::loadScene("Next");
  EXPECT_EQ(tail(frame(0.05F), "render: UI"), change);
  EXPECT_EQ(frame(0.05F).at(1), "start") << "the new scene starts in the next frame";

  // In the background: at the start of the second frame after the request, before the starts.
  loadSceneText(R"({"objects": [{"name": "Victim", "components": [{"type": "Victim"}]}]})");
  const auto op = engine::SceneManager::loadSceneAsync("Next");
  const auto waiting = frame(0.05F);
  EXPECT_EQ(std::count(waiting.begin(), waiting.end(), "modules: scene unloading Test"), 0);
  const auto activation = frame(0.05F);
  ASSERT_GE(activation.size(), 4U);
  EXPECT_EQ(std::vector<std::string>(activation.begin(), activation.begin() + 4),
            (std::vector<std::string>{"modules: frame start", "modules: scene unloading Test", "onDestroy", "start"}));
  EXPECT_TRUE(op->isDone());
}

}  // namespace
