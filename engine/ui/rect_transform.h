#pragma once
// A RectTransform places a user-interface element inside its parent's rectangle. The element's
// corners are anchored to fractions of the parent's rectangle (anchorMin, anchorMax: (0,0) is the
// parent's lower-left corner, (1,1) its upper-right); sizeDelta is what the element's size adds to
// the anchors' span; anchoredPosition moves the pivot from the point between the anchors that the
// pivot names. Layout is in canvas units with y up. The object's Transform contributes only its
// local scale and its rotation about Z (around the pivot), which tweens and the spin wheel use; its
// position is ignored. The parent is the nearest ancestor with a RectTransform; a root Canvas
// covers the whole canvas whatever its own fields say.
//
// Screen results are in window pixels with the origin at the top-left corner, as input reports
// pointers and touches; pass the window size in the same units as the points you test.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  DRIVETIME_COMPONENT_TYPE(RectTransform)

 public:
  glm::vec2 anchorMin{0.5F, 0.5F};
  glm::vec2 anchorMax{0.5F, 0.5F};
  glm::vec2 pivot{0.5F, 0.5F};
  glm::vec2 anchoredPosition{0.0F, 0.0F};
  glm::vec2 sizeDelta{100.0F, 100.0F};

  void fields(Fields& f) override;

  // The element's own rectangle in canvas units, relative to its pivot (as children see it).
  [[nodiscard]] UiRect rect(const glm::vec2& windowSize) const;
  // Its size in canvas units for a window of this size.
  [[nodiscard]] glm::vec2 size(const glm::vec2& windowSize) const { return rect(windowSize).size; }
  // Maps a point of rect() (canvas units, relative to the pivot, y up) to window pixels (top-left
  // origin, y down), through every parent's placement, scale and rotation.
  [[nodiscard]] glm::mat3 localToScreenMatrix(const glm::vec2& windowSize) const;
  // The screen-aligned bounds of the element in window pixels (top-left origin): exactly its
  // rectangle when nothing above it is rotated.
  [[nodiscard]] UiRect screenRect(const glm::vec2& windowSize) const;
  // Whether a window pixel (top-left origin) lies on the element, rotation included.
  [[nodiscard]] bool containsScreenPoint(const glm::vec2& point, const glm::vec2& windowSize) const;

  // The canvas this element belongs to (the root-most Canvas above or on it), or nullptr.
  [[nodiscard]] Canvas* rootCanvas() const;
  // Sets sizeDelta so that the element has this size whatever its anchors span.
  void setSize(const glm::vec2& size, const glm::vec2& windowSize);
  // The size when the anchors meet at one point (the common case: sizeDelta is the size).
  void setSize(const glm::vec2& size) { sizeDelta = size; }

 private:
  [[nodiscard]] RectTransform* parentRect() const;
};

}  // namespace engine
