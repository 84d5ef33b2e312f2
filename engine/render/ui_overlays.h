#pragma once
// Panels that services put over the whole game (a full-screen ad, a rating dialog, a banner).
// A provider is asked once a frame for the panel it shows now (or nothing); the panel is drawn
// above every canvas, and its buttons take presses before any widget below. A modal panel also
// swallows every press that misses its buttons, as a full-screen ad does. Layout is in canvas
// units (1280 x 720 reference, y down).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

struct UiOverlayButton {
  std::string label;
  glm::vec2 centre{640.0F, 600.0F};
  glm::vec2 size{200.0F, 64.0F};
  Color color{0.2F, 0.6F, 0.3F, 1.0F};
  Color labelColor = Color::white();
  std::function<void()> onClick;
};

struct UiOverlayPanel {
  bool modal = true;
  Color backdrop{0.0F, 0.0F, 0.0F, 0.85F};  // covers the whole window (alpha 0: none)
  glm::vec2 centre{640.0F, 360.0F};
  glm::vec2 size{900.0F, 520.0F};
  Color color{0.12F, 0.14F, 0.2F, 1.0F};
  std::string title;
  std::string body;
  float titleSize = 44.0F;
  float bodySize = 26.0F;
  std::vector<UiOverlayButton> buttons;
  // A press on the panel that misses every button (tapping an ad).
  std::function<void()> onPanelClick;
};

class UiOverlays {
 public:
  using Provider = std::function<std::optional<UiOverlayPanel>()>;
  // Panels draw in ascending order; returns a handle for remove().
  static int add(int order, Provider provider);
  static void remove(int handle);

  // Asks every provider for this frame's panels (the render module calls it before painting).
  static void refresh();
  static void paint(UiDrawList& list, const glm::vec2& windowSize);
  [[nodiscard]] static const std::vector<UiOverlayPanel>& panels();

  // Pointer presses in window pixels: true when an overlay took the press (the widgets below
  // must not see it). Buttons click on release over them.
  static bool press(const glm::vec2& point, const glm::vec2& windowSize);
  static bool release(const glm::vec2& point, const glm::vec2& windowSize);
  static void reset();
};

}  // namespace engine
