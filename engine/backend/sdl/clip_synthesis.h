#pragma once
// The game's sounds, made at start-up: every clip of the clip table gets PCM. Most follow their
// table recipe (one gliding tone); a few named ones get a richer make so they sound like what
// they are: the coin's two-note chime, the level jingles as short arpeggios, the nitro whoosh as
// swept noise, the music loops as little melodies that loop without a click.
#include <vector>

#include "engine/audio/audio_clip_data.h"

namespace engine::sdl {

[[nodiscard]] std::vector<float> synthesiseClip(const AudioClipData& clip);
// Fills the samples of every clip in the table that has none yet.
void synthesiseClipTable();

// The two sounds the car makes continuously, synthesised live from its state.
class CarSoundSynth {
 public:
  explicit CarSoundSynth(int sampleRate) : rate_(static_cast<float>(sampleRate)) {}
  // speed01: 0 idle .. 1 top speed; throttle 0..1; screech 0..1 (the tyres' sliding);
  // engineVolume 0..1 (0: no engine hum).
  void set(float speed01, float throttle, float screech, float engineVolume);
  // Adds `frames` stereo frames of sound into `out` (interleaved floats).
  void mix(float* out, int frames);

 private:
  float rate_;
  float speed_ = 0.0F;
  float throttle_ = 0.0F;
  float screech_ = 0.0F;
  float volume_ = 0.0F;
  // Smoothed values the audio thread glides towards, so changes never click.
  float speedNow_ = 0.0F;
  float screechNow_ = 0.0F;
  float volumeNow_ = 0.0F;
  float phase_ = 0.0F;
  float phase2_ = 0.0F;
  unsigned noise_ = 22222U;
  float lowpass_ = 0.0F;
};

}  // namespace engine::sdl
