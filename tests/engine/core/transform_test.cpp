#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "support/engine_test.h"

namespace {

TEST(TransformEuler, RoundTripsInDegreesBetweenZeroAnd360) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 180, 5}, {350, 1, 359}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 back = engine::Transform::toEuler(engine::Transform::fromEuler(e));
    const glm::quat a = engine::Transform::fromEuler(e);
    const glm::quat b = engine::Transform::fromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0F, 1e-5) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0F);
      EXPECT_LT(back[i], 360.0F);
    }
  }
}

class TransformTree : public testing_support::EngineTest {};

TEST_F(TransformTree, ReparentingKeepsTheWorldPlacement) {
  engine::GameObject& a = engine::GameObject::create("A");
  engine::GameObject& b = engine::GameObject::create("B");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  b.transform().setPosition({0, 0, 5});
  b.transform().setParent(&a.transform());
  const glm::vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 0.0F, 1e-4);
  EXPECT_NEAR(p.z, 5.0F, 1e-4);
  EXPECT_NEAR(glm::length(a.transform().forward() - glm::vec3(1, 0, 0)), 0.0F, 1e-5);
}

TEST_F(TransformTree, LookAtPointsForwardAtTheTarget) {
  engine::GameObject& a = engine::GameObject::create("A");
  a.transform().lookAt({0, 0, -10});
  EXPECT_NEAR(glm::length(a.transform().forward() - glm::vec3(0, 0, -1)), 0.0F, 1e-5);
}

}  // namespace
