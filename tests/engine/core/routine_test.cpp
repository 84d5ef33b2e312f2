#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "recorder.h"
#include "support/engine_test.h"

using engine::GameObject;
using engine::Routine;
using testing_support::journal;
using testing_support::Recorder;

namespace {

class Routines : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal().clear();
    loadSceneText(R"({"objects": [{"id": "r", "components": [{"type": "Recorder", "label": "r"}]}]})");
    rec = GameObject::find("r")->getComponent<Recorder>();
    frames(1);
    journal().clear();
  }
  Recorder* rec = nullptr;
};

Routine waitThenNote(Recorder* r, float s, std::string what) {
  co_await engine::WaitSeconds{s};
  r->note(what);
}

Routine realWait(Recorder* r) {
  co_await engine::WaitRealSeconds{0.5F};
  r->note("real");
}

Routine parent(Recorder* r) {
  r->note("parent begins");
  co_await waitThenNote(r, 0.1F, "child");
  r->note("parent ends");
}

Routine nextFrames(Recorder* r, int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame{};
  }
  r->note("never");
}

TEST_F(Routines, FirstStepRunsAtOnce) {
  rec->startRoutine(parent(rec));
  EXPECT_EQ(journal(), std::vector<std::string>{"r:parent begins"});
  seconds(0.2F);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:parent begins", "r:child", "r:parent ends"}));
}

TEST_F(Routines, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsGoOn) {
  rec->startRoutine(waitThenNote(rec, 0.5F, "scaled"));
  rec->startRoutine(realWait(rec));
  engine::Time::setTimeScale(0.0F);
  seconds(1.0F);
  EXPECT_EQ(journal(), std::vector<std::string>{"r:real"});
  engine::Time::setTimeScale(1.0F);
  seconds(0.6F);
  EXPECT_EQ(journal().back(), "r:scaled");
}

TEST_F(Routines, StopByHandleAndWithTheObject) {
  int n = 0;
  auto h = rec->startRoutine(nextFrames(rec, &n));
  frames(3);
  EXPECT_EQ(n, 4);
  h.stop();
  frames(3);
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(h.running());

  int m = 0;
  rec->startRoutine(nextFrames(rec, &m));
  rec->gameObject().setActive(false);
  frames(2);
  EXPECT_EQ(m, 1);
}

TEST_F(Routines, AnOperationIsAwaitedUntilDone) {
  struct Op {
    bool done = false;
    [[nodiscard]] bool isDone() const { return done; }
  };
  auto op = std::make_shared<Op>();
  auto body = [](Recorder* r, std::shared_ptr<Op> o) -> Routine {
    co_await o;
    r->note("op done");
  };
  rec->startRoutine(body(rec, op));
  frames(5);
  EXPECT_TRUE(journal().empty());
  op->done = true;
  frames(1);
  EXPECT_EQ(journal(), std::vector<std::string>{"r:op done"});
}

TEST_F(Routines, RepeatedCallsRunOnGameTimeAndCancelAll) {
  rec->repeatCall("Tick", 1.0F, 1.0F);
  seconds(3.5F);
  EXPECT_EQ(rec->ticks, 3);
  engine::Time::setTimeScale(0.0F);
  seconds(3.0F);
  EXPECT_EQ(rec->ticks, 3);
  engine::Time::setTimeScale(1.0F);
  rec->cancelRepeatCalls();
  seconds(2.0F);
  EXPECT_EQ(rec->ticks, 3);
}

TEST_F(Routines, RepeatOfAnUnknownMethodIsLoggedNotRun) {
  rec->repeatCall("Nope", 0.0F, 1.0F);
  EXPECT_FALSE(rec->isRepeating("Nope"));
  EXPECT_EQ(log.texts(engine::log::Level::Error).size(), 1U);
}

}  // namespace
