/*
 * Checks NearestRoadPoint on a small object tree built in code: for a root and a position it gives
 * the closest point on the centre line of a road under that root, with the road's direction, or
 * nothing when there is no road.
 */
#include "game/gameplay/road_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/game_test.h"

namespace {

using engine::GameObject;

class RoadPointTest : public testing_support::GameTest {
 protected:
  // A 40 m road along +x at height 2, centred on (10, 2, 0), and a prop that is not a road.
  GameObject& world() {
    GameObject& root = GameObject::create("World");
    GameObject& road = GameObject::create("Road", &root);
    road.transform().setPosition({10.0F, 2.0F, 0.0F});
    road.transform().setEulerAngles({0.0F, 90.0F, 0.0F});
    // The length is the local z scale. After the quarter turn it lies along x, so the centre line
    // runs from x = -10 to x = 30.
    road.transform().setLocalScale({8.0F, 0.2F, 40.0F});
    GameObject& barn = GameObject::create("Barn", &root);
    barn.transform().setPosition({0.0F, 0.0F, 3.0F});
    return root;
  }
};

TEST_F(RoadPointTest, TheNearestPointLiesOnTheCentreLineWithinTheRoadsLength) {
  GameObject& root = world();
  struct Case {
    glm::vec3 from;
    glm::vec3 expected;
  };
  for (const Case& c : {Case{{5.0F, 0.0F, 7.0F}, {5.0F, 2.0F, 0.0F}},     // beside the road
                        Case{{50.0F, 9.0F, -3.0F}, {30.0F, 2.0F, 0.0F}},  // past its far end
                        Case{{-20.0F, 0.0F, 0.0F}, {-10.0F, 2.0F, 0.0F}}}) {
    const auto p = NearestRoadPoint(root, c.from);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->position.x, c.expected.x, 1e-3F);
    EXPECT_NEAR(p->position.y, c.expected.y, 1e-3F);
    EXPECT_NEAR(p->position.z, c.expected.z, 1e-3F);
    // The sign is left open: a direction pointing either way along the road passes.
    EXPECT_NEAR(std::abs(p->direction.x), 1.0F, 1e-3F);
    EXPECT_NEAR(p->direction.y, 0.0F, 1e-6F);
  }
}

TEST_F(RoadPointTest, ARootWithoutARoadHasNoPoint) {
  GameObject& root = GameObject::create("Empty");
  GameObject::create("Barn", &root);
  EXPECT_FALSE(NearestRoadPoint(root, {0.0F, 0.0F, 0.0F}).has_value());
}

}  // namespace
