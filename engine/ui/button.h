#pragma once
// A Button runs its onClick event when clicked, but only while it is interactable and its object is
// active (a click on anything else does nothing at all). onClick's authored bindings come from the
// scene; code adds run-time listeners (onClick.addListener) and removes them
// (onClick.removeAllListeners) without touching the authored ones. A press that runs plays the
// interface's click sound.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/event.h"

namespace engine {

class Button : public Component {
  DRIVETIME_COMPONENT_TYPE(Button)

 public:
  static constexpr const char* kClickClip = "click";

  bool interactable = true;
  Event onClick;
  // Multiplies the colour of the Image on the same object while the button is not interactable.
  Color disabledTint{0.6F, 0.6F, 0.6F, 0.7F};

  void fields(Fields& f) override;

  // A press: runs onClick when the button can be pressed. Returns whether it ran.
  bool click();
  // Interactable, enabled and on an active object.
  [[nodiscard]] bool canClick() const;
  // The interface's click, at most once a frame (every press plays it, and the service overlays'
  // buttons too).
  static void playClickSound();

 private:
  int listenerCount_ = 0;
};

}  // namespace engine
