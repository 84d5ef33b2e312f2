#pragma once
// The settings panel's quality button: each click moves the player's choice on (auto, high, low,
// auto again), writes it to the preference store and shows it on the button's label.
#include "engine/core/component.h"

namespace engine {

class QualitySelector : public Component {
  DRIVETIME_COMPONENT_TYPE(QualitySelector)

 public:
  void fields(Fields& f) override;
  void onEnable() override;
  // The next choice (the button's click).
  void Next();

 private:
  void show();

  int shown_ = 0;
};

}  // namespace engine
