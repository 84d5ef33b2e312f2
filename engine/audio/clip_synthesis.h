#pragma once
// The game's sounds, made at start-up: every clip of the clip table gets PCM. Most follow their
// table recipe (one gliding tone); a few named ones get a richer make so they sound like what
// they are: the coin's two-note chime, the level jingles as short arpeggios, the car's engine as
// a loop of firing pulses that the car's sound component pitches, the tyres' squeal, the crash's
// thud, the nitro's rushing air and the music loops as little tunes that loop without a click.
// Pure code, no device: headless tests can listen to a clip as well as the window backend.
#include <vector>

#include "engine/audio/audio_clip_data.h"

namespace engine {

[[nodiscard]] std::vector<float> synthesiseClip(const AudioClipData& clip);
// Fills the samples of every clip in the table that has none yet.
void synthesiseClipTable();

}  // namespace engine
