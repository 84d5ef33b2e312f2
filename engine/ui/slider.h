#pragma once
// A Slider holds a value between minValue and maxValue (rounded to whole numbers when asked) and
// raises onValueChanged, with the new value as a float argument, whenever setValue changes it.
// The value is always kept inside the range, also when the range is changed.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/event.h"

namespace engine {

class Slider : public Component {
  DRIVETIME_COMPONENT_TYPE(Slider)

 public:
  bool interactable = true;
  bool wholeNumbers = false;
  Event onValueChanged;
  // The bar's colours: the filled part and the track behind it.
  Color fillColor{0.25F, 0.7F, 0.3F, 1.0F};
  Color backgroundColor{0.15F, 0.15F, 0.15F, 0.8F};

  void fields(Fields& f) override;
  void awake() override;

  [[nodiscard]] float value() const { return value_; }
  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  // Clamped (and rounded for whole numbers); onValueChanged runs when the value changed.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  void setRange(float minValue, float maxValue);
  // The value's position in the range, 0..1 (0 for an empty range).
  [[nodiscard]] float normalizedValue() const;
  void setNormalizedValue(float normalized);

 private:
  [[nodiscard]] float constrain(float value) const;

  float minValue_ = 0.0F;
  float maxValue_ = 1.0F;
  float value_ = 0.0F;
};

}  // namespace engine
