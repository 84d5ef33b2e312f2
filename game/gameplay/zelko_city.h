#pragma once
// The city launcher: one handler, bound to a control, that starts loading the free-driving town.
#include "engine/core/component.h"

class zelko_city : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(zelko_city)
 public:
  static constexpr const char* kCityScene = "City";

  void fields(engine::Fields& f) override;
  void PlayCity();
};
