#pragma once
// Shows a lock over a button while the button cannot be pressed: the level grid's closed levels
// wear a padlock, open ones don't. The button's interactable state is the only source, so the
// look follows whatever set it (the level selection's set-up, a later unlock).
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class LockedLook : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(LockedLook)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void lateUpdate() override;

  // Shown while the Button on this object is not interactable.
  engine::ObjectRef lockIcon;

 private:
  void refresh();
};
