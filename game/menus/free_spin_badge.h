#pragma once
// The main menu's FREE SPIN button tells whether a spin is waiting: the label on this object reads
// `readyText` while the timed reward can be claimed and the time left otherwise, taken from the
// live timed-reward service every frame. Without a service (a scene started on its own) the label
// is left as authored.
#include <string>

#include "engine/core/component.h"

class FreeSpinBadge : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(FreeSpinBadge)

 public:
  void fields(engine::Fields& f) override;
  void lateUpdate() override;

  std::string readyText = "READY!";
  std::string waitPrefix = "in ";
};
