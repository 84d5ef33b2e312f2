/*
 * Forwards the static pause and volume calls to the one AudioSystem, so the values belong to no
 * listener instance and outlive the scene's listener.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(AudioListener)

void AudioListener::setPause(bool paused) {
  AudioSystem::instance().setPaused(paused);
}

bool AudioListener::pause() {
  return AudioSystem::instance().paused();
}

void AudioListener::setVolume(float volume) {
  AudioSystem::instance().setMasterVolume(volume);
}

float AudioListener::volume() {
  return AudioSystem::instance().masterVolume();
}

}  // namespace engine
