#pragma once
// An Image draws a sprite (or a plain rectangle when it has none) tinted by `color` over its
// RectTransform's rectangle. A fill method shows only the `fillAmount` share of it (bars, radial
// timers); the fill amount always lies in 0..1.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/fill_method.h"
#include "engine/ui/sprite.h"

DRIVETIME_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::None, "None"},
                     {engine::FillMethod::Horizontal, "Horizontal"}, {engine::FillMethod::Vertical, "Vertical"},
                     {engine::FillMethod::Radial360, "Radial360"})

namespace engine {

class Image : public Component {
  DRIVETIME_COMPONENT_TYPE(Image)

 public:
  Sprite sprite;
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Keeps the sprite's aspect inside the rectangle instead of stretching it.
  bool preserveAspect = false;

  void fields(Fields& f) override;
  void awake() override;

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void setFillAmount(float amount);

  // Sizes the RectTransform to the sprite's native size (nothing without a sprite or a RectTransform).
  void setNativeSize();

 private:
  float fillAmount_ = 1.0F;
};

}  // namespace engine
