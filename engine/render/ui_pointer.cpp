#include "engine/render/ui_pointer.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_overlays.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {
// Held widgets are kept weakly: a scene change may destroy them while the finger is down.
std::weak_ptr<Component> gHeldButton;
std::weak_ptr<Component> gHeldSlider;
bool gOverlayHeld = false;

void dragSlider(Slider& s, const glm::vec2& point, const glm::vec2& window) {
  if (!s.interactable) return;
  const UiRect r = s.gameObject().getComponent<RectTransform>()->screenRect(window);
  if (r.size.x <= 0.0F) return;
  s.setNormalizedValue((point.x - r.min.x) / r.size.x);
}
}  // namespace

UiPointer::Hit UiPointer::hitTest(const glm::vec2& point, const glm::vec2& windowSize) {
  Hit hit;
  UiCanvasPainter::collect(windowSize, [&](const UiCanvasPainter::Element& e) {
    const GameObject& o = *e.object;
    auto* button = o.getComponent<Button>();
    auto* slider = o.getComponent<Slider>();
    const auto* image = o.getComponent<Image>();
    const bool takes = (button != nullptr && button->enabled()) || (slider != nullptr && slider->enabled()) ||
                       (image != nullptr && image->enabled() && image->color.a > 0.01F);
    if (!takes || !e.rect->containsScreenPoint(point, windowSize)) return;
    // Later elements are drawn over earlier ones: the last hit is the top one.
    hit = Hit{};
    hit.any = true;
    if (button != nullptr && button->enabled())
      hit.button = button;
    else if (slider != nullptr && slider->enabled())
      hit.slider = slider;
    else if (button == nullptr && slider == nullptr) {
      // An image inside a button (its icon) still presses that button.
      hit.button = o.getComponentInParent<Button>();
      if (hit.button != nullptr && !hit.button->enabled()) hit.button = nullptr;
    }
  });
  return hit;
}

bool UiPointer::press(const glm::vec2& point, const glm::vec2& windowSize) {
  reset();
  // Service overlays lie over everything and take the press first.
  if (UiOverlays::press(point, windowSize)) {
    gOverlayHeld = true;
    return true;
  }
  const Hit hit = hitTest(point, windowSize);
  if (hit.button != nullptr && hit.button->canClick()) {
    gHeldButton = hit.button->shared_from_this();
    UiCanvasPainter::setPressed(hit.button);
  } else if (hit.slider != nullptr) {
    gHeldSlider = hit.slider->shared_from_this();
    dragSlider(*hit.slider, point, windowSize);
  }
  return hit.any;
}

void UiPointer::move(const glm::vec2& point, const glm::vec2& windowSize) {
  if (auto s = gHeldSlider.lock()) {
    if (!s->lifecycle().destroyed) dragSlider(static_cast<Slider&>(*s), point, windowSize);
  }
  if (auto b = gHeldButton.lock()) {
    // Sliding off a button lets it go up without clicking, and back on presses it again.
    const auto& button = static_cast<Button&>(*b);
    const Hit hit = hitTest(point, windowSize);
    UiCanvasPainter::setPressed(hit.button == &button ? &button : nullptr);
  }
}

bool UiPointer::release(const glm::vec2& point, const glm::vec2& windowSize) {
  if (gOverlayHeld) {
    gOverlayHeld = false;
    UiOverlays::release(point, windowSize);
    return true;
  }
  bool clicked = false;
  if (auto b = gHeldButton.lock()) {
    auto& button = static_cast<Button&>(*b);
    if (!b->lifecycle().destroyed && hitTest(point, windowSize).button == &button) clicked = button.click();
  }
  reset();
  return clicked;
}

void UiPointer::reset() {
  gOverlayHeld = false;
  UiOverlays::reset();
  gHeldButton.reset();
  gHeldSlider.reset();
  UiCanvasPainter::setPressed(nullptr);
}

}  // namespace engine
