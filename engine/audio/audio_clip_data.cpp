/*
 * Renders a clip's recipe to mono PCM sample by sample: glide the pitch, advance the phase, shape
 * the wave, then apply envelope and gain.
 */
#include "engine/audio/audio_clip_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

std::vector<float> AudioClipData::synthesise() const {
  const int rate = std::max(frequency, 1);
  const auto count = static_cast<std::size_t>(std::max(0.0F, length) * static_cast<float>(rate));
  std::vector<float> out(count);
  std::minstd_rand noise(12345U);
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  double phase = 0.0;  // in turns
  const double dt = 1.0 / rate;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    const double share = length > 0.0F ? t / length : 0.0;
    const double hz = tone + (toneEnd - tone) * share;
    // The phase is summed step by step because the pitch glides: from 400 to 800 Hz over 1 s, hz *
    // t would end at 800 turns instead of the 600 swept.
    phase += hz * dt;
    const double p = phase - std::floor(phase);
    double s = 0.0;
    switch (wave) {
      case Waveform::Sine: s = std::sin(2.0 * std::numbers::pi * p); break;
      case Waveform::Square: s = p < 0.5 ? 1.0 : -1.0; break;
      case Waveform::Triangle: s = 4.0 * std::abs(p - 0.5) - 1.0; break;
      case Waveform::Saw: s = 2.0 * p - 1.0; break;
      case Waveform::Noise: s = uniform(noise); break;
    }
    // Short ramps at both ends keep clicks out of the sound.
    double env = 1.0;
    if (attack > 0.0F && t < attack) env = t / attack;
    const double left = length - t;
    // The lower ramp wins, so they may cross below full level: with the default ramps a 0.04 s
    // clip peaks near 0.73.
    if (release > 0.0F && left < release) env = std::min(env, std::max(0.0, left / release));
    out[i] = static_cast<float>(s * env * gain);
  }
  return out;
}

}  // namespace engine
