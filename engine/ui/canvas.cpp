#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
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
  std::vector<Canvas*> out;
  for (GameObject* root : GameObject::allRoots()) {
    for (Canvas* c : root->getComponentsInChildren<Canvas>(false)) {
      if (!c->enabled()) continue;
      bool nested = false;
      for (GameObject* p = c->gameObject().parent(); p != nullptr && !nested; p = p->parent()) {
        nested = p->getComponent<RectTransform>() != nullptr;
      }
      if (!nested) out.push_back(c);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
