#include "engine/ui/button.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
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

bool Button::canClick() const {
  return interactable && isActiveAndEnabled();
}

bool Button::click() {
  if (!canClick()) return false;
  onClick.invoke();
  playClickSound();
  return true;
}

void Button::playClickSound() {
  // A scene that binds its own click sound to the button is heard instead, once: a press never
  // clicks twice.
  AudioSystem& audio = AudioSystem::instance();
  if (!audio.startedThisFrame(kClickClip)) audio.playEffect(AudioClip::find(kClickClip));
}

}  // namespace engine
