/*
 * Converts between whole percentages and the audio system's 0..1 volumes, with set() as the one
 * path by which both loading and changes reach it.
 */
#include "engine/audio/volume_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/app/preferences.h"
#include "engine/audio/audio_system.h"

namespace engine::VolumeSettings {
namespace {

std::string_view keyOf(AudioOutput output) {
  return output == AudioOutput::Music ? kMusicKey : kEffectsKey;
}

}  // namespace

void load() {
  // Passing false keeps start-up from writing the values just read back to the store.
  for (AudioOutput o : {AudioOutput::Effects, AudioOutput::Music}) set(o, Preferences::getInt(keyOf(o), 100), false);
}

int percent(AudioOutput output) {
  // Rounds because a product just under 29 would otherwise be cut to 28.
  return static_cast<int>(std::lround(AudioSystem::instance().outputVolume(output) * 100.0F));
}

void set(AudioOutput output, int value, bool save) {
  value = std::clamp(value, 0, 100);
  AudioSystem::instance().setOutputVolume(output, static_cast<float>(value) / 100.0F);
  if (!save) return;
  Preferences::setInt(keyOf(output), value);
  Preferences::save();
}

}  // namespace engine::VolumeSettings
