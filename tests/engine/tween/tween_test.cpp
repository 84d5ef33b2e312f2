#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "support/engine_test.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;

namespace {

class TweenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = &GameObject::create("Target");
    image = &object->addComponent<engine::Image>();
  }
  [[nodiscard]] float scaleX() const { return object->transform().localScale().x; }
  GameObject* object = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesGoOn) {
  struct Case {
    const char* what;
    bool unscaled;
    float timeScale;
    float expectedAtHalf;  // after 0.5 s of frames; linear 0 -> 1 over 1 s
  };
  for (const Case& c : {Case{"scaled", false, 1.0F, 0.5F}, Case{"scaled, slowed", false, 0.5F, 0.25F},
                        Case{"scaled, frozen", false, 0.0F, 0.0F}, Case{"unscaled, frozen", true, 0.0F, 0.5F}}) {
    image->setFillAmount(0.0F);
    engine::Time::setTimeScale(c.timeScale);
    bool done = false;
    Tween::fillAmount(*image, 1.0F, 1.0F).setEase(Ease::Linear).setUpdate(c.unscaled).onComplete([&done] {
      done = true;
    });
    frames(30);
    EXPECT_NEAR(image->fillAmount(), c.expectedAtHalf, 1e-4) << c.what;
    EXPECT_FALSE(done) << c.what;
    Tween::kill(*image);
  }
}

TEST_F(TweenTest, EasesShapeTheWayButNotTheEnds) {
  for (const auto& [ease, quarter] : std::vector<std::pair<Ease, float>>{
           {Ease::Linear, 0.25F}, {Ease::OutQuad, 0.4375F}, {Ease::InOutSine, 0.1464466F}}) {
    image->setFillAmount(0.0F);
    bool done = false;
    Tween::fillAmount(*image, 1.0F, 1.0F).setEase(ease).onComplete([&done] { done = true; });
    frames(15);
    EXPECT_NEAR(image->fillAmount(), quarter, 1e-4);
    frames(45);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0F);
    EXPECT_TRUE(done);
  }
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBackAndEndWhereTheirPassCountSays) {
  int completions = 0;
  Tween::scale(object->transform(), 2.0F, 0.5F).setEase(Ease::Linear).setLoops(3, LoopType::Yoyo).onComplete([&] {
    ++completions;
  });
  const std::pair<int, float> expected[] = {{15, 1.5F}, {15, 2.0F}, {15, 1.5F}, {15, 1.0F}, {15, 1.5F}};
  for (const auto& [n, value] : expected) {
    frames(n);
    EXPECT_NEAR(scaleX(), value, 1e-4) << engine::Time::frameCount();
  }
  EXPECT_EQ(completions, 0);
  frames(15);  // three passes: out, back, out
  EXPECT_FLOAT_EQ(scaleX(), 2.0F);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::activeCount(), 0U);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsRunUntilKilled) {
  Tween::scale(object->transform(), 3.0F, 0.5F).setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
  frames(45);  // 1.5 passes
  EXPECT_NEAR(scaleX(), 2.0F, 1e-4);
  frames(600);
  EXPECT_TRUE(Tween::isTweening(object->transform()));
}

TEST_F(TweenTest, PunchSwingsBothWaysAndReturnsExactlyToTheStart) {
  object->transform().setLocalScale(glm::vec3(1.5F));
  Tween::punchScale(object->transform(), glm::vec3(0.5F), 0.15F, 10, 1.0F);
  float lo = 1.5F;
  float hi = 1.5F;
  for (int i = 0; i < 8; ++i) {
    frames(1);
    lo = std::min(lo, scaleX());
    hi = std::max(hi, scaleX());
  }
  EXPECT_GT(hi, 1.6F);
  EXPECT_LT(lo, 1.45F);
  frames(2);
  EXPECT_EQ(object->transform().localScale(), glm::vec3(1.5F));
  EXPECT_FALSE(Tween::isTweening(object->transform()));

  // Without elasticity it never shrinks below the start.
  Tween::punchScale(object->transform(), glm::vec3(0.5F), 0.5F, 6, 0.0F);
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_GE(scaleX(), 1.5F - 1e-6F);
  }
}

TEST_F(TweenTest, KillStopsEveryTweenOfATargetWhereItIsUnlessAskedToComplete) {
  int completions = 0;
  Tween::scale(object->transform(), 2.0F, 1.0F).setEase(Ease::Linear).onComplete([&] { ++completions; });
  Tween::scale(object->transform(), 2.0F, 1.0F).setLoops(10000, LoopType::Yoyo);
  auto fill = Tween::fillAmount(*image, 0.0F, 5.0F);
  frames(30);
  const glm::vec3 held = object->transform().localScale();
  EXPECT_EQ(Tween::kill(object->transform()), 2);
  frames(60);
  EXPECT_EQ(object->transform().localScale(), held);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(fill.isActive());  // another target's tween goes on

  fill.kill(true);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0F);
  EXPECT_FALSE(fill.isActive());
  fill.setLoops(5);  // a finished handle ignores its setters
  EXPECT_EQ(Tween::activeCount(), 0U);
}

TEST_F(TweenTest, TweensOfDestroyedObjectsAreDroppedWithoutCompleting) {
  bool done = false;
  Tween::scale(object->transform(), 2.0F, 1.0F).onComplete([&done] { done = true; });
  Tween::fillAmount(*image, 0.0F, 1.0F).onComplete([&done] { done = true; });
  GameObject::destroy(object);
  frames(90);
  EXPECT_FALSE(done);
  EXPECT_EQ(Tween::activeCount(), 0U);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenAndResetClearsAll) {
  Tween::scale(object->transform(), 2.0F, 0.25F).onComplete([this] { Tween::scale(object->transform(), 1.0F, 0.25F); });
  frames(15);
  EXPECT_FLOAT_EQ(scaleX(), 2.0F);
  EXPECT_EQ(Tween::activeCount(), 1U);
  engine::Engine::reset();
  EXPECT_EQ(Tween::activeCount(), 0U);
}

}  // namespace
