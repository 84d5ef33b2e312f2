#pragma once
// One entry of the clip table (assets/audio/clips.json). The game ships no recordings: every sound
// is synthesised at start-up from this recipe (a tone gliding from `tone` to `toneEnd` Hz over
// `length` seconds, shaped by attack and release). `frequency` is the sample rate of the PCM data.
// `samples` is empty until the audio device's backend renders the recipe (headless runs need none).
// `output` says which volume the clip is heard at; music crossfades across scene changes, and a
// clip that `ducksMusic` (the countdown's beeps) lowers the music while it sounds.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/waveform.h"
#include "engine/serial/fields.h"

DRIVETIME_ENUM_NAMES(engine::Waveform, {engine::Waveform::Sine, "Sine"}, {engine::Waveform::Square, "Square"},
                     {engine::Waveform::Triangle, "Triangle"}, {engine::Waveform::Saw, "Saw"},
                     {engine::Waveform::Noise, "Noise"})
DRIVETIME_ENUM_NAMES(engine::AudioOutput, {engine::AudioOutput::Effects, "Effects"},
                     {engine::AudioOutput::Music, "Music"})

namespace engine {

struct AudioClipData {
  std::string name;
  float length = 1.0F;  // seconds
  int frequency = 44100;
  int channels = 1;
  Waveform wave = Waveform::Sine;
  float tone = 440.0F;
  float toneEnd = 440.0F;
  float gain = 0.5F;
  float attack = 0.005F;  // seconds
  float release = 0.05F;  // seconds
  AudioOutput output = AudioOutput::Effects;
  bool ducksMusic = false;
  // Mono floats in -1..1 at `frequency`, filled by the backend (or by synthesise()).
  std::shared_ptr<std::vector<float>> samples;

  void fields(Fields& f) {
    f("name", name);
    f("length", length);
    f("frequency", frequency);
    f("channels", channels);
    f("wave", wave);
    f("tone", tone);
    f("toneEnd", toneEnd);
    f("gain", gain);
    f("attack", attack);
    f("release", release);
    f("output", output);
    f("ducksMusic", ducksMusic);
  }

  // The recipe rendered to PCM (deterministic: noise comes from a fixed seed).
  [[nodiscard]] std::vector<float> synthesise() const;
};

}  // namespace engine
