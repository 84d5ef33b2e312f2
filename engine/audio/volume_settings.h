#pragma once
// The player's effects and music volumes, kept in the preference store as whole percentages
// ("EffectsVolume", "MusicVolume"; 100 when never set) so they last across restarts. They sit
// under the sound on/off switch of the main menu, which pauses all audio whatever they say.
#include <string_view>

#include "engine/audio/waveform.h"

namespace engine::VolumeSettings {

inline constexpr std::string_view kEffectsKey = "EffectsVolume";
inline constexpr std::string_view kMusicKey = "MusicVolume";

// Reads both from the preference store into the audio system (a stored value out of 0..100 is
// taken as the nearest end of the range).
void load();
// 0..100, as stored.
[[nodiscard]] int percent(AudioOutput output);
// Sets one in the audio system at once; `save` also writes the preference store.
void set(AudioOutput output, int percent, bool save);

}  // namespace engine::VolumeSettings
