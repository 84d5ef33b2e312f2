#pragma once
// Paints the canvases' widgets (Image, Label, Slider, Button looks) into the UI draw list and
// answers which widget lies under a screen point. Both walk the same order: root canvases by
// sortingOrder, each canvas's tree depth first with parents before children, so the widget found
// under a point is the one drawn on top there. Layout is the RectTransforms' own (1280 x 720
// reference scaled to the window); this class only turns it into shapes.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"

namespace engine {

class Button;
class GameObject;
class RectTransform;
class Slider;

class UiCanvasPainter {
 public:
  // One widget as drawn: its object, its rectangle's transform and its on-screen box.
  struct Element {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    glm::vec2 centre{0.0F};
    glm::vec2 size{0.0F};
    float rotation = 0.0F;  // degrees clockwise
    float scale = 1.0F;     // pixels per canvas unit
  };

  // Every element of every root canvas in drawing order, for a window of this size in pixels.
  static void collect(const glm::vec2& windowSize, const std::function<void(const Element&)>& visit);
  static void paint(UiDrawList& list, const glm::vec2& windowSize);

  // The button drawn pressed (the pointer holds it), or null.
  static void setPressed(const Button* button) { pressed_ = button; }
  [[nodiscard]] static const Button* pressed() { return pressed_; }

 private:
  static inline const Button* pressed_ = nullptr;
};

}  // namespace engine
