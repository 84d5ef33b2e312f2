#pragma once
// A Canvas marks the root of a user-interface tree. Its area is the reference canvas of
// `referenceResolution` (1280 x 720) scaled uniformly to the window so that the whole reference
// area stays visible: scale = min(window.x / ref.x, window.y / ref.y), and the canvas grows in the
// other direction (a wider window gives a wider canvas). Canvases draw in ascending `sortingOrder`
// after the 3D pass; within one canvas, children draw after their parents, in sibling order.
// A Canvas below another element's RectTransform is laid out like any other element.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas : public Component {
  DRIVETIME_COMPONENT_TYPE(Canvas)

 public:
  static constexpr glm::vec2 kReferenceResolution{1280.0F, 720.0F};

  int sortingOrder = 0;
  glm::vec2 referenceResolution = kReferenceResolution;

  void fields(Fields& f) override;

  // Pixels per canvas unit for a window of this size.
  [[nodiscard]] float scaleFactor(const glm::vec2& windowSize) const;
  // The canvas's area in canvas units for a window of this size (at least the reference size).
  [[nodiscard]] glm::vec2 canvasSize(const glm::vec2& windowSize) const;

  // Root canvases (no RectTransform above them) of every loaded scene, in drawing order
  // (ascending sortingOrder, then scene order).
  [[nodiscard]] static std::vector<Canvas*> rootCanvases();
};

}  // namespace engine
