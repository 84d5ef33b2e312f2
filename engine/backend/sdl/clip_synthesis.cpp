/*
 * Builds finite clips in one go and mixes the car's continuous sound block by block.
 * synthesiseClipTable() passes each clip without samples to synthesiseClip(), which picks a
 * generator by name: melody() and musicLoop() add up note() calls, whoosh() filters noise, and
 * other names use the clip's own recipe. CarSoundSynth works apart from the table: set() only
 * stores targets, and mix() glides towards them while its phases, filter and noise state carry
 * over from block to block.
 */
#include "engine/backend/sdl/clip_synthesis.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_clip_table.h"

namespace engine::sdl {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
float midiToHz(int note) { return 440.0F * std::pow(2.0F, static_cast<float>(note - 69) / 12.0F); }

// Adds a plucked note (sine with a little third harmonic, quick attack, exponential decay).
void note(std::vector<float>& out, int rate, float start, float length, float hz, float gain) {
  const auto begin = static_cast<std::size_t>(start * static_cast<float>(rate));
  const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
  for (std::size_t i = 0; i < count && begin + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // The 10 ms ramp starts the note from zero, so it does not click; the decay is down to
    // exp(-4), about 2 %, at its end.
    const float env = std::min(t / 0.01F, 1.0F) * std::exp(-t * 4.0F / length);
    const float s = std::sin(kTwoPi * hz * t) + 0.25F * std::sin(kTwoPi * hz * 3.0F * t);
    out[begin + i] += s * env * gain;
  }
}

std::vector<float> melody(const AudioClipData& c, const std::vector<std::pair<int, float>>& notes, float step) {
  std::vector<float> out(static_cast<std::size_t>(c.length * static_cast<float>(c.frequency)), 0.0F);
  float t = 0.0F;
  for (const auto& [n, beats] : notes) {
    // Each note rings 1.6 times its slot, overlapping the next, and note() cuts it at the clip's
    // end. A number of 0 or less is a rest: time still advances.
    if (n > 0) note(out, c.frequency, t, step * beats * 1.6F, midiToHz(n), c.gain);
    t += step * beats;
  }
  return out;
}

std::vector<float> musicLoop(const AudioClipData& c, bool level) {
  // Four bars over a bass line; the loop is whole bars long, so it repeats without a seam.
  std::vector<float> out(static_cast<std::size_t>(c.length * static_cast<float>(c.frequency)), 0.0F);
  const int root = level ? 45 : 48;  // A2 driving, C3 calm
  const int chords[4] = {0, level ? 8 : 9, level ? 3 : 5, level ? 10 : 7};
  const float bar = c.length / 4.0F;
  const float beat = bar / 8.0F;
  for (int b = 0; b < 4; ++b) {
    const int chord = root + chords[b];
    for (int k = 0; k < 8; ++k) {
      const float t = static_cast<float>(b) * bar + static_cast<float>(k) * beat;
      // Both notes are shorter than their step, so even the last one ends inside the clip and
      // nothing is cut off at the loop point.
      note(out, c.frequency, t, beat * 0.9F, midiToHz(chord - 12), c.gain * 0.9F);
      static constexpr int kArp[8] = {0, 7, 12, 16, 12, 7, 4, 7};
      note(out, c.frequency, t, beat * 0.8F, midiToHz(chord + 12 + (level ? kArp[k] - (kArp[k] == 16 ? 1 : 0) : kArp[k])),
           c.gain * 0.45F);
    }
  }
  // Fade the tail's decays into the start so the loop point does not click.
  const std::size_t fade = std::min<std::size_t>(out.size() / 50, 2000);
  // Runs backwards from the last sample, which becomes exactly 0.
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return out;
}

std::vector<float> whoosh(const AudioClipData& c) {
  std::vector<float> out(static_cast<std::size_t>(c.length * static_cast<float>(c.frequency)), 0.0F);
  unsigned seed = 12345U;
  float low = 0.0F;
  float band = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    seed = seed * 1664525U + 1013904223U;
    // The upper 24 bits, divided by 2^23 and shifted down by 1, give noise from -1 to just under
    // 1. The fixed seed makes every run the same.
    const float white = static_cast<float>(seed >> 8U) / 8388608.0F - 1.0F;
    const float t = static_cast<float>(i) / static_cast<float>(out.size());
    // A band of noise sweeping upwards, like air rushing past.
    const float cutoff = 0.02F + 0.15F * t;
    // Two low-passes in a row: their difference drops both the slow and the fastest parts of the
    // noise, and the rising cutoff moves what remains upwards.
    low += cutoff * (white - low);
    band += cutoff * (low - band);
    out[i] = (low - band) * 3.0F * c.gain;
  }
  return out;
}

}  // namespace

std::vector<float> synthesiseClip(const AudioClipData& c) {
  if (c.name == "coin") return melody(c, {{88, 1.0F}, {95, 2.0F}}, c.length / 3.0F);
  // The notes take six of the seven steps; the last step is left for the final note to ring.
  if (c.name == "level_complete") return melody(c, {{72, 1}, {76, 1}, {79, 1}, {84, 3}}, c.length / 7.0F);
  if (c.name == "level_failed") return melody(c, {{67, 1}, {66, 1}, {65, 1}, {64, 3}}, c.length / 7.0F);
  if (c.name == "objective") return melody(c, {{76, 1}, {83, 2}}, c.length / 3.5F);
  if (c.name == "nitro") return whoosh(c);
  if (c.name == "music_menu") return musicLoop(c, false);
  if (c.name == "music_level") return musicLoop(c, true);
  return c.synthesise();
}

void synthesiseClipTable() {
  for (const auto& clip : AudioClipTable::all()) {
    // Clips that already have samples are kept, so a second run does not replace them.
    if (clip->samples && !clip->samples->empty()) continue;
    AudioClipTable::setSamples(clip->name, synthesiseClip(*clip));
  }
}

void CarSoundSynth::set(float speed01, float throttle, float screech, float engineVolume) {
  speed_ = std::clamp(speed01, 0.0F, 1.2F);
  throttle_ = std::clamp(throttle, 0.0F, 1.0F);
  screech_ = std::clamp(screech, 0.0F, 1.0F);
  volume_ = std::clamp(engineVolume, 0.0F, 1.0F);
}

void CarSoundSynth::mix(float* out, int frames) {
  // The share of the gap closed per sample, for a 50 ms time constant at any sample rate: about
  // 0.0004 at 48000 Hz.
  const float glide = 1.0F - std::exp(-1.0F / (0.05F * rate_));
  for (int i = 0; i < frames; ++i) {
    speedNow_ += (speed_ + 0.15F * throttle_ - speedNow_) * glide;
    screechNow_ += (screech_ - screechNow_) * glide;
    volumeNow_ += (volume_ - volumeNow_) * glide;
    // Skips only when both sounds are silent and have no target to rise to; the phases stand still
    // meanwhile.
    if (volumeNow_ < 1e-4F && volume_ <= 0.0F && screechNow_ < 1e-4F && screech_ <= 0.0F) continue;
    // The engine: a low saw and its octave whose pitch climbs with speed.
    const float hz = 45.0F + 110.0F * speedNow_;
    phase_ += hz / rate_;
    phase_ -= std::floor(phase_);
    // Needs a phase of its own: 2.01 is not a whole multiple, so deriving it from phase_ would
    // jump at each wrap.
    phase2_ += hz * 2.01F / rate_;
    phase2_ -= std::floor(phase2_);
    const float saw = (phase_ * 2.0F - 1.0F) * 0.6F + (phase2_ * 2.0F - 1.0F) * 0.25F;
    lowpass_ += 0.08F * (saw - lowpass_);
    float s = lowpass_ * (0.10F + 0.06F * throttle_) * volumeNow_;
    // The tyres: bright noise, only while they slide.
    if (screechNow_ > 1e-3F) {
      noise_ = noise_ * 1664525U + 1013904223U;
      const float white = static_cast<float>(noise_ >> 8U) / 8388608.0F - 1.0F;
      // The flutter follows the engine's phase; the whole factor 3 keeps the sine continuous when
      // phase_ wraps.
      s += white * 0.08F * screechNow_ * (0.7F + 0.3F * std::sin(kTwoPi * phase_ * 3.0F));
    }
    // Adds to what the buffer holds, so the caller must have filled or zeroed it first.
    out[i * 2] += s;
    out[i * 2 + 1] += s;
  }
}

}  // namespace engine::sdl
