#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

using engine::GameObject;
using engine::RectTransform;
using engine::UiRect;

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [1, 1], "anchoredPosition": [-20, -10], "sizeDelta": [200, 50]}]},
    {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
      "sizeDelta": [-40, -20]}], "children": [
      {"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [10, 10], "sizeDelta": [100, 40]}]}]}
  ]}
]})";

class RectTransformTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadSceneText(kScene);
  }
  static RectTransform& rt(const char* name) { return *GameObject::find(name)->getComponent<RectTransform>(); }
};

TEST_F(RectTransformTest, ScreenRectsForWindowSizes) {
  struct Case {
    const char* element;
    glm::vec2 window;
    UiRect expected;  // window pixels, top-left origin
  };
  const Case cases[] = {
      // The reference size: canvas units are pixels.
      {"TopRight", {1280, 720}, {{1060, 10}, {200, 50}}},
      {"Stretch", {1280, 720}, {{20, 370}, {1240, 340}}},
      {"Inner", {1280, 720}, {{30, 660}, {100, 40}}},
      // Twice the size: everything scales by 2.
      {"TopRight", {2560, 1440}, {{2120, 20}, {400, 100}}},
      {"Inner", {2560, 1440}, {{60, 1320}, {200, 80}}},
      // A wider window keeps the scale of the height (1) and widens the canvas to 1920 units.
      {"TopRight", {1920, 720}, {{1700, 10}, {200, 50}}},
      {"Stretch", {1920, 720}, {{20, 370}, {1880, 340}}},
  };
  for (const Case& c : cases) {
    const UiRect r = rt(c.element).screenRect(c.window);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.element << " " << c.window.x;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.element << " " << c.window.x;
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3) << c.element << " " << c.window.x;
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3) << c.element << " " << c.window.x;
  }
}

TEST_F(RectTransformTest, TransformScaleAndRotationApplyAroundThePivot) {
  RectTransform& e = rt("TopRight");
  e.gameObject().transform().setLocalScale({1.2F, 1.2F, 1.0F});
  // Pivot at the top-right corner (1260, 10): the scaled rect grows away from it.
  UiRect r = e.screenRect({1280, 720});
  EXPECT_NEAR(r.min.x, 1260 - 240, 1e-3);
  EXPECT_NEAR(r.min.y, 10, 1e-3);
  EXPECT_NEAR(r.size.y, 60, 1e-3);

  e.gameObject().transform().setLocalScale({1, 1, 1});
  e.gameObject().transform().setLocalEulerAngles({0, 0, 90});
  // Turned a quarter anticlockwise about its top-right corner (1260, 10), the 200 x 50 box that lay
  // to the left of that corner now hangs below it and to its right.
  EXPECT_TRUE(e.containsScreenPoint({1270, 150}, {1280, 720}));
  EXPECT_FALSE(e.containsScreenPoint({1100, 30}, {1280, 720}));
  r = e.screenRect({1280, 720});
  EXPECT_NEAR(r.size.x, 50, 1e-3);
  EXPECT_NEAR(r.size.y, 200, 1e-3);
}

TEST_F(RectTransformTest, HitTestAndRootCanvas) {
  RectTransform& inner = rt("Inner");
  EXPECT_TRUE(inner.containsScreenPoint({31, 661}, {1280, 720}));
  EXPECT_FALSE(inner.containsScreenPoint({29, 661}, {1280, 720}));
  EXPECT_EQ(inner.rootCanvas(), GameObject::find("Canvas")->getComponent<engine::Canvas>());
  ASSERT_EQ(engine::Canvas::rootCanvases().size(), 1U);
}

}  // namespace
