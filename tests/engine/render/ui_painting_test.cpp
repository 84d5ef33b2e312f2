// The UI as drawn and pressed: the canvas layout scaled to the window, widget looks (fills,
// disabled and pressed buttons), presses that click on release, shields, sliders and overlays.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_overlays.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::UiCommand;
using engine::UiDrawList;
using engine::UiQuad;

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [120, -60],
       "sizeDelta": [160, 60]},
      {"type": "Image", "color": [0.2, 0.6, 1, 1]},
      {"type": "Button"}]},
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 50],
       "sizeDelta": [80, 40]},
      {"type": "Image", "color": [1, 1, 1, 1], "fillMethod": "Radial360", "fillOrigin": 2}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 20]},
      {"type": "Image", "color": [0, 1, 0, 1], "fillMethod": "Horizontal", "fillOrigin": 1}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100],
       "sizeDelta": [200, 30]},
      {"type": "Slider"}]},
    {"name": "Shielded", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100],
       "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100],
       "sizeDelta": [100, 100]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]}
  ]}
]})";

class UiPainting : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RenderModule::install();
    loadSceneText(kScene);
    play().onClick.addListener([this] { ++clicks; });
    shielded().onClick.addListener([this] { ++shieldedClicks; });
  }
  void TearDown() override {
    engine::UiPointer::reset();
    engine::Screen::reset();
    EngineTest::TearDown();
  }
  static engine::Button& play() { return *GameObject::find("Play")->getComponent<engine::Button>(); }
  static engine::Button& shielded() { return *GameObject::find("Shielded")->getComponent<engine::Button>(); }

  // The quads painted for one object, in order.
  static std::vector<UiQuad> quadsOf(const char* name, const glm::vec2& window) {
    std::vector<UiQuad> out;
    UiDrawList all;
    engine::UiCanvasPainter::paint(all, window);
    // Objects paint in tree order, one image quad each here; find by position in the tree.
    static const std::vector<std::string> order = {"Play", "Corner", "Bar", "Volume", "Volume", "Shielded", "Cover"};
    std::size_t q = 0;
    for (const UiCommand& c : all.commands()) {
      if (c.kind != UiCommand::Kind::Quad) continue;
      if (q < order.size() && order[q] == name) out.push_back(c.quad);
      ++q;
    }
    return out;
  }

  int clicks = 0;
  int shieldedClicks = 0;
};

struct LayoutCase {
  glm::vec2 window;
  glm::vec2 playCentre;
  glm::vec2 playSize;
  glm::vec2 cornerCentre;
};

TEST_F(UiPainting, LayoutScalesTheReferenceCanvasToTheWindow) {
  const LayoutCase cases[] = {
      {{1280, 720}, {120, 60}, {160, 60}, {1180, 670}},
      {{1920, 1080}, {180, 90}, {240, 90}, {1770, 1005}},
      // Wider than 16:9: scaled by height, the canvas grows sideways, corners stay in corners.
      {{2560, 1080}, {180, 90}, {240, 90}, {2410, 1005}},
      // Taller: scaled by width.
      {{1280, 1024}, {120, 60}, {160, 60}, {1180, 974}},
  };
  for (const LayoutCase& c : cases) {
    const auto play = quadsOf("Play", c.window);
    ASSERT_EQ(play.size(), 1U);
    EXPECT_NEAR((play[0].min.x + play[0].max.x) / 2, c.playCentre.x, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR((play[0].min.y + play[0].max.y) / 2, c.playCentre.y, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(play[0].max.x - play[0].min.x, c.playSize.x, 0.01);
    EXPECT_NEAR(play[0].max.y - play[0].min.y, c.playSize.y, 0.01);
    const auto corner = quadsOf("Corner", c.window);
    ASSERT_EQ(corner.size(), 1U);
    EXPECT_NEAR((corner[0].min.x + corner[0].max.x) / 2, c.cornerCentre.x, 0.01) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR((corner[0].min.y + corner[0].max.y) / 2, c.cornerCentre.y, 0.01) << c.window.x << "x" << c.window.y;
  }
}

TEST_F(UiPainting, FillMethodsAndOrigins) {
  const auto corner = quadsOf("Corner", {1280, 720});
  ASSERT_EQ(corner.size(), 1U);
  EXPECT_EQ(corner[0].fill, engine::UiFill::Radial360);
  EXPECT_FLOAT_EQ(corner[0].fillStart, 0.0F) << "origin 2 is the top";
  EXPECT_FALSE(corner[0].fillReversed) << "clockwise";
  const auto bar = quadsOf("Bar", {1280, 720});
  ASSERT_EQ(bar.size(), 1U);
  EXPECT_EQ(bar[0].fill, engine::UiFill::Horizontal);
  EXPECT_TRUE(bar[0].fillReversed) << "origin 1 fills from the right";
}

TEST_F(UiPainting, DisabledAndPressedButtonsLookDifferent) {
  const glm::vec2 window(1280, 720);
  const UiQuad normal = quadsOf("Play", window).at(0);
  play().interactable = false;
  const UiQuad disabled = quadsOf("Play", window).at(0);
  EXPECT_LT(disabled.color.a, normal.color.a);
  play().interactable = true;
  ASSERT_TRUE(engine::UiPointer::press({120, 60}, window));
  const UiQuad pressed = quadsOf("Play", window).at(0);
  EXPECT_LT(pressed.color.b, normal.color.b);
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
}

TEST_F(UiPainting, ClickOnReleaseOverTheSameButton) {
  const glm::vec2 window(1920, 1080);
  engine::UiPointer::press({180, 90}, window);
  EXPECT_TRUE(engine::UiPointer::release({185, 95}, window));
  EXPECT_EQ(clicks, 1);
  // Dragged off before letting go: no click.
  engine::UiPointer::press({180, 90}, window);
  engine::UiPointer::move({900, 500}, window);
  EXPECT_EQ(engine::UiCanvasPainter::pressed(), nullptr);
  engine::UiPointer::release({900, 500}, window);
  EXPECT_EQ(clicks, 1);
  // Not interactable: nothing.
  play().interactable = false;
  engine::UiPointer::press({180, 90}, window);
  engine::UiPointer::release({180, 90}, window);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPainting, AnImageDrawnOverAButtonShieldsIt) {
  const glm::vec2 window(1280, 720);
  EXPECT_TRUE(engine::UiPointer::press({100, 620}, window)) << "the cover takes the press";
  engine::UiPointer::release({100, 620}, window);
  EXPECT_EQ(shieldedClicks, 0);
}

TEST_F(UiPainting, SliderFollowsThePointer) {
  const glm::vec2 window(1280, 720);
  auto& slider = *GameObject::find("Volume")->getComponent<engine::Slider>();
  // The track spans x 540..740 at y 620.
  engine::UiPointer::press({590, 620}, window);
  EXPECT_NEAR(slider.normalizedValue(), 0.25F, 1e-4F);
  engine::UiPointer::move({800, 300}, window);
  EXPECT_NEAR(slider.normalizedValue(), 1.0F, 1e-4F);
  engine::UiPointer::release({800, 300}, window);
}

TEST_F(UiPainting, ModalOverlayTakesPressesAndClicksItsButtons) {
  int closed = 0;
  int tapped = 0;
  const int handle = engine::UiOverlays::add(0, [&]() -> std::optional<engine::UiOverlayPanel> {
    engine::UiOverlayPanel p;
    p.title = "Advertisement";
    p.buttons.push_back(
        {"Close", {1100, 100}, {120, 60}, engine::Color::red(), engine::Color::white(), [&] { ++closed; }});
    p.onPanelClick = [&] { ++tapped; };
    return p;
  });
  engine::Engine::frame(1.0F / 60.0F);  // paints, so the overlay is on screen
  const glm::vec2 window(1280, 720);
  // Over the game's button, beside the panel: the modal overlay swallows it.
  engine::UiPointer::press({120, 60}, window);
  engine::UiPointer::release({120, 60}, window);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(tapped, 0);
  engine::UiPointer::press({1100, 100}, window);
  engine::UiPointer::release({1100, 100}, window);
  EXPECT_EQ(closed, 1);
  engine::UiPointer::press({640, 360}, window);
  engine::UiPointer::release({640, 360}, window);
  EXPECT_EQ(tapped, 1);
  engine::UiOverlays::remove(handle);
  engine::Engine::frame(1.0F / 60.0F);
  engine::UiPointer::press({120, 60}, window);
  engine::UiPointer::release({120, 60}, window);
  EXPECT_EQ(clicks, 1) << "with the overlay gone the game's button works again";
}

}  // namespace
