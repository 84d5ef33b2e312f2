// The railway's train: metres per second of game time whatever the frame rate, a wait before it
// leaves, the buffers where it stops, and nothing while the game is paused; its horn and the bell
// and lamps of a level crossing.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/crossing_bell.h"
#include "game/gameplay/train.h"
#include "support/engine_test.h"

namespace {

class TrainTest : public testing_support::EngineTest {
 protected:
  Train& place(const std::string& name = "Test") {
    loadSceneText(
        R"({"objects": [{"id": "t", "name": "Train", "transform": {"position": [5, 0, 0], "rotation": [0, 90, 0]},
      "components": [{"type": "Train", "speed": 20, "acceleration": 0, "startDelay": 1, "distance": 50}]}]})",
        name);
    auto* t = engine::GameObject::find("Train")->getComponent<Train>();
    EXPECT_NE(t, nullptr);
    return *t;
  }
};

TEST_F(TrainTest, RunsOnGameTimeAlongItsForwardAxisAndStopsAtTheBuffers) {
  for (const float dt : {1.0F / 60.0F, 1.0F / 20.0F}) {
    SCOPED_TRACE(dt);
    Train& t = place(dt < 0.02F ? "Fast" : "Slow");
    seconds(1.0F, dt);  // waiting at the platform
    EXPECT_NEAR(t.travelled(), 0.0F, 0.5F);
    seconds(1.0F, dt);
    EXPECT_NEAR(t.travelled(), 20.0F, 1.0F);
    const glm::vec3 at = t.transform().position();
    EXPECT_NEAR(at.x, 5.0F + t.travelled(), 1e-3F);  // turned a quarter: forward is +X
    EXPECT_NEAR(at.z, 0.0F, 1e-3F);
    seconds(3.0F, dt);
    EXPECT_FLOAT_EQ(t.travelled(), 50.0F);
    EXPECT_FLOAT_EQ(t.currentSpeed(), 0.0F);
  }
}

TEST_F(TrainTest, StandsStillWhileTheGameIsPaused) {
  Train& t = place();
  seconds(1.5F);
  const float before = t.travelled();
  engine::Time::setTimeScale(0.0F);
  seconds(1.0F);
  EXPECT_FLOAT_EQ(t.travelled(), before);
}

int plays(const std::string& clip) {
  int n = 0;
  for (const auto& c : engine::AudioSystem::headless()->calls()) {
    n += c.kind == engine::HeadlessAudioBackend::Kind::Play && c.clip == clip ? 1 : 0;
  }
  return n;
}

// A train leaving after a wait, running east through a crossing 250 m on whose road both sides
// carry a bell (as in the levels): the horn as it leaves and once before the crossing; the bell
// strikes on the beat while the train is near, once per stroke for both sides, lamps flashing in
// turn, holds with the game's pause and falls silent and dark once the train has gone.
TEST_F(TrainTest, HornsAsItLeavesAndBeforeACrossingWhoseBellRingsOnlyWhileItIsNear) {
  loadSceneText(R"({"objects": [
    {"id": "t", "name": "Train", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Train",
      "speed": 20, "acceleration": 0, "startDelay": 1, "distance": 420, "hornClip": "train_horn"}]},
    {"id": "s", "name": "South", "transform": {"position": [250, 0, -6]},
     "components": [{"type": "CrossingBell", "bellClip": "crossing_bell", "reach": 60, "interval": 0.5}],
     "children": [{"id": "l", "name": "LampL", "components": [{"type": "MeshRenderer", "emissive": true}]},
                  {"id": "r", "name": "LampR", "components": [{"type": "MeshRenderer", "emissive": true}]}]},
    {"id": "n", "name": "North", "transform": {"position": [250, 0, 6]},
     "components": [{"type": "CrossingBell", "bellClip": "crossing_bell", "reach": 60, "interval": 0.5}]}]})");
  const Train& train = *engine::GameObject::find("Train")->getComponent<Train>();
  engine::GameObject& south = *engine::GameObject::find("South");
  const CrossingBell& bell = *south.getComponent<CrossingBell>();
  auto lit = [&south](int i) {
    return south.children()[static_cast<std::size_t>(i)]->getComponent<engine::MeshRenderer>()->emissive;
  };

  seconds(0.5F);
  EXPECT_EQ(plays("train_horn"), 0);
  EXPECT_FALSE(lit(0) || lit(1));  // dark while no train comes
  seconds(1.0F);
  EXPECT_EQ(plays("train_horn"), 1) << "leaving the platform";
  seconds(5.0F);  // 110 m: the crossing is 140 m ahead
  EXPECT_EQ(plays("train_horn"), 2) << "before the crossing";
  EXPECT_FALSE(bell.ringing());
  EXPECT_EQ(plays("crossing_bell"), 0);

  seconds(4.5F);  // 200 m: 50 m from the crossing
  ASSERT_TRUE(bell.ringing());
  EXPECT_NE(lit(0), lit(1));
  const int before = plays("crossing_bell");
  seconds(2.0F);
  EXPECT_NEAR(plays("crossing_bell") - before, 4, 1) << "one stroke a half second for both sides together";

  engine::Time::setTimeScale(0.0F);
  const int paused = plays("crossing_bell");
  seconds(1.0F);
  EXPECT_EQ(plays("crossing_bell"), paused);
  engine::Time::setTimeScale(1.0F);

  seconds(5.0F);  // 350 m: the train has gone by
  EXPECT_FALSE(bell.ringing());
  EXPECT_FALSE(lit(0) || lit(1));
  const int after = plays("crossing_bell");
  seconds(1.0F);
  EXPECT_EQ(plays("crossing_bell"), after);
  EXPECT_EQ(plays("train_horn"), 2);
  EXPECT_GT(train.travelled(), 300.0F);
}

}  // namespace
