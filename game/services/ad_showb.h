#pragma once
// Shows the ad service's banner when its scene starts: a scene that wants a banner holds an
// AdShowb. The banner stays as it is in a process without the ad service (a scene started on its
// own, a test).
#include "engine/core/component.h"

class AdShowb : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(AdShowb)
 public:
  void fields(engine::Fields& f) override;
  void start() override;

  void showAds();
};
