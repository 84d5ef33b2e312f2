#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Image)

void Image::fields(Fields& f) {
  f("sprite", sprite);
  f("color", color);
  f("fillMethod", fillMethod);
  f("fillAmount", fillAmount_);
  f("fillOrigin", fillOrigin);
  f("fillClockwise", fillClockwise);
  f("preserveAspect", preserveAspect);
}

// A scene file may hold any number; the image never shows more or less than all of itself.
void Image::awake() {
  setFillAmount(fillAmount_);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0F, 1.0F);
}

void Image::setNativeSize() {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!sprite || rt == nullptr) return;
  // Anchors that span an area would add to the size; collapse them so the size is the sprite's.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite.nativeSize();
}

}  // namespace engine
