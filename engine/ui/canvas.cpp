#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/serial/fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Canvas)

void Canvas::fields(Fields& f) {
  f("sortingOrder", sortingOrder);
  f("referenceResolution", referenceResolution);
}

float Canvas::scaleFactor(const glm::vec2& windowSize) const {
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0F));
  const float s = std::min(windowSize.x / ref.x, windowSize.y / ref.y);
  return s > 0.0F ? s : 1.0F;
}

glm::vec2 Canvas::canvasSize(const glm::vec2& windowSize) const {
  if (windowSize.x <= 0.0F || windowSize.y <= 0.0F) return referenceResolution;
  return windowSize / scaleFactor(windowSize);
}

std::vector<Canvas*> Canvas::rootCanvases() {
  // Which canvases are roots changes only with the tree, so that is worked out once per change;
  // the order is sorted each call, since a sorting order may change without the tree changing.
  static std::uint64_t generation = 0;
  static std::vector<Canvas*> roots;
  const auto& live = LiveComponents::ofType<Canvas>();
  if (generation != LiveComponents::generation()) {
    roots.clear();
    for (Canvas* c : live) {
      bool nested = false;
      for (GameObject* p = c->gameObject().parent(); p != nullptr && !nested; p = p->parent()) {
        nested = p->getComponent<RectTransform>() != nullptr;
      }
      if (!nested) roots.push_back(c);
    }
    generation = LiveComponents::generation();
  }
  std::vector<Canvas*> out = roots;
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
