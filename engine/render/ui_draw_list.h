#pragma once
// What the UI pass draws, in order (later on top), in screen pixels with the origin at the top
// left. Shapes are drawn by one shader from their parameters (rounded boxes, discs, rings, arrows),
// so the UI needs no image files; texts are laid out by the device's font.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine {

enum class UiShape { Rect, RoundedRect, Circle, Ring, Arrow, Triangle };
// How much of a shape shows: Horizontal from the left (or right), Vertical from the bottom (or
// top), Radial360 clockwise from the top.
enum class UiFill { None, Horizontal, Vertical, Radial360 };
enum class UiTextAlign { Left, Center, Right };
enum class UiTextVAlign { Top, Middle, Bottom };

struct UiQuad {
  glm::vec2 min{0.0F};
  glm::vec2 max{0.0F};
  Color color;
  UiShape shape = UiShape::Rect;
  UiFill fill = UiFill::None;
  float fillAmount = 1.0F;
  bool fillReversed = false;
  float fillStart = 0.0F;  // Radial360: where the fill starts, in turns clockwise from the top
  float radius = 0.0F;     // corner radius (RoundedRect) or ring thickness (Ring), pixels
  float rotation = 0.0F;   // degrees, clockwise on screen, about the centre (arrows, the wheel)
  Color outline = Color::clear();
  float outlineWidth = 0.0F;
  friend bool operator==(const UiQuad&, const UiQuad&) = default;
};

struct UiText {
  std::string text;  // UTF-8
  glm::vec2 min{0.0F};
  glm::vec2 max{0.0F};
  float pixelSize = 24.0F;
  Color color;
  UiTextAlign align = UiTextAlign::Center;
  UiTextVAlign valign = UiTextVAlign::Middle;
  bool wrap = true;
  float rotation = 0.0F;  // degrees, clockwise, about the box's centre (text on the spin wheel)
  friend bool operator==(const UiText&, const UiText&) = default;
};

struct UiCommand {
  // ClipPush limits what follows to quad's min..max (screen-aligned) until the matching ClipPop.
  enum class Kind { Quad, Text, ClipPush, ClipPop } kind = Kind::Quad;
  UiQuad quad;
  UiText text;
  friend bool operator==(const UiCommand&, const UiCommand&) = default;
};

class UiDrawList {
 public:
  void quad(const UiQuad& q) { commands_.push_back({UiCommand::Kind::Quad, q, {}}); }
  void text(UiText t) { commands_.push_back({UiCommand::Kind::Text, {}, std::move(t)}); }
  void rect(glm::vec2 min, glm::vec2 max, const Color& color) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    quad(q);
  }
  void push(UiCommand c) { commands_.push_back(std::move(c)); }
  void clear() { commands_.clear(); }
  [[nodiscard]] const std::vector<UiCommand>& commands() const { return commands_; }
  [[nodiscard]] bool empty() const { return commands_.empty(); }

 private:
  std::vector<UiCommand> commands_;
};

}  // namespace engine
