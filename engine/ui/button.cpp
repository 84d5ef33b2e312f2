#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Button)

void Button::fields(Fields& f) {
  f("interactable", interactable);
  f("onClick", onClick);
  f("disabledTint", disabledTint);
  // Run-time listeners are code, not data: a dump shows how many there are.
  listenerCount_ = static_cast<int>(onClick.listenerCount());
  f.state("runtimeListeners", listenerCount_);
  f.method("Click", [this] { click(); });
}

bool Button::canClick() const { return interactable && isActiveAndEnabled(); }

bool Button::click() {
  if (!canClick()) return false;
  onClick.invoke();
  return true;
}

}  // namespace engine
