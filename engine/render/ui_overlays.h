#pragma once
// Panels that services put over the whole game (a full-screen ad, a rating dialog, a banner).
// A provider is asked once a frame for the panel it shows now (or nothing); the panel is drawn
// above every canvas, and its buttons take presses before any widget below. A modal panel also
// swallows every press that misses its buttons, as a full-screen ad does. Layout is in canvas
// units of the 1280 x 720 reference frame (y down); on a canvas wider or taller than the reference
// the frame is centred across and placed vertically by the panel's dock, so a panel meant for the
// middle or the bottom edge stays there on every screen shape.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct UiOverlayButton {
  std::string label;
  glm::vec2 centre{640.0F, 600.0F};
  glm::vec2 size{200.0F, 64.0F};
  Color color{0.2F, 0.6F, 0.3F, 1.0F};
  Color labelColor = Color::white();
  std::function<void()> onClick;
  // The label's pixel size as a share of the button's height (capped at 30 units unless larger
  // than 0.5: a star glyph fills its box). A clear colour draws the label alone.
  float labelScale = 0.45F;
};

// A shape (and optional text on it) drawn on a panel under its title, body and buttons: the
// pictures of a service's panel. Centre and size in the panel's reference frame, as buttons.
struct UiOverlayDecor {
  glm::vec2 centre{640.0F, 360.0F};
  glm::vec2 size{100.0F, 40.0F};
  Color color = Color::clear();  // clear: the text alone
  UiShape shape = UiShape::RoundedRect;
  float cornerShare = 0.3F;  // RoundedRect corner radius as a share of the shorter side
  float fillAmount = 1.0F;   // below 1: filled from the left this far (a progress bar)
  std::string text;
  Color textColor = Color::white();
  float textSize = 24.0F;
  UiTextAlign align = UiTextAlign::Center;
};

// Where the panel's 1280 x 720 reference frame sits on a taller canvas (always centred across).
enum class UiOverlayDock { Centre, Top, Bottom };

struct UiOverlayPanel {
  bool modal = true;
  UiOverlayDock dock = UiOverlayDock::Centre;
  Color backdrop{0.0F, 0.0F, 0.0F, 0.85F};  // covers the whole window (alpha 0: none)
  glm::vec2 centre{640.0F, 360.0F};
  glm::vec2 size{900.0F, 520.0F};
  Color color{0.12F, 0.14F, 0.2F, 1.0F};
  std::string title;
  std::string body;
  float titleSize = 44.0F;
  float bodySize = 26.0F;
  Color titleColor = Color::white();
  Color bodyColor{0.85F, 0.88F, 0.95F, 1.0F};
  std::vector<UiOverlayDecor> decor;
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
  // Where a panel (or one of its buttons, in the same frame) lies on a window of this size, in
  // window pixels with the origin top left.
  [[nodiscard]] static UiRect screenRect(const UiOverlayPanel& panel, const glm::vec2& windowSize);
  [[nodiscard]] static UiRect screenRect(const UiOverlayPanel& panel, const UiOverlayButton& button,
                                         const glm::vec2& windowSize);
  [[nodiscard]] static const std::vector<UiOverlayPanel>& panels();

  // Pointer presses in window pixels: true when an overlay took the press (the widgets below
  // must not see it). Buttons click on release over them.
  static bool press(const glm::vec2& point, const glm::vec2& windowSize);
  static bool release(const glm::vec2& point, const glm::vec2& windowSize);
  static void reset();
};

}  // namespace engine
