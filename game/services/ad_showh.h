#pragma once
// Hides the ad service's banner when its scene starts: a scene that wants no banner holds an
// AdShowh. The banner stays as it is in a process without the ad service (a scene started on its
// own, a test).
#include "engine/core/component.h"

class AdShowh : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(AdShowh)
 public:
  void fields(engine::Fields& f) override;
  void start() override;

  void showAds();
};
