/*
 * Mirrors the button's interactable state onto the lock icon, once at start and then every frame.
 */
#include "game/menus/locked_look.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"

DRIVETIME_REGISTER_COMPONENT(LockedLook)

void LockedLook::fields(engine::Fields& f) {
  f("lockIcon", lockIcon);
}

void LockedLook::start() {
  refresh();
}

void LockedLook::lateUpdate() {
  refresh();
}

void LockedLook::refresh() {
  const engine::Button* button = gameObject().getComponent<engine::Button>();
  if (!lockIcon || button == nullptr) return;
  const bool locked = !button->interactable;
  // The icon is switched only when its state differs, so the frame step does not repeat setActive
  // for nothing.
  if (lockIcon->activeSelf() != locked) lockIcon->setActive(locked);
}
