/*
 * Keeps a number within a range and reports its changes. setRange() and setNormalizedValue() end
 * in setValue(), which notifies only when the constrained value differs, while awake() and
 * setValueWithoutNotify() store it silently.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Slider)

void Slider::fields(Fields& f) {
  f("minValue", minValue_);
  f("maxValue", maxValue_);
  f("wholeNumbers", wholeNumbers);
  f("value", value_);
  f("interactable", interactable);
  f("onValueChanged", onValueChanged);
  f("fillColor", fillColor);
  f("backgroundColor", backgroundColor);
}

// The file may hold a value outside its range; the slider never shows one.
void Slider::awake() {
  value_ = constrain(value_);
}

float Slider::constrain(float value) const {
  // std::clamp requires ordered bounds, so a reversed range such as 10 to 0 is sorted first.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float value) {
  const float v = constrain(value);
  // The value is stored before the event runs, so a handler that sets the same value again stops
  // here instead of recursing.
  if (v == value_) return;
  value_ = v;
  onValueChanged.invoke(MethodArg{v});
}

void Slider::setValueWithoutNotify(float value) {
  value_ = constrain(value);
}

void Slider::setRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  setValue(value_);
}

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (std::abs(span) < 1e-6F) return 0.0F;
  // Also holds for a reversed range: 4 in 10 to 0 gives -6 / -10 = 0.6.
  return (value_ - minValue_) / span;
}

void Slider::setNormalizedValue(float normalized) {
  setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0F, 1.0F));
}

}  // namespace engine
