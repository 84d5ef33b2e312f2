// The railway's train: metres per second of game time whatever the frame rate, a wait before it
// leaves, the buffers where it stops, and nothing while the game is paused.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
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

}  // namespace
