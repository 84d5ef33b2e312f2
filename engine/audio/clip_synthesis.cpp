#include "engine/audio/clip_synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_clip_table.h"

namespace engine {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

float midiToHz(int note) {
  return 440.0F * std::pow(2.0F, static_cast<float>(note - 69) / 12.0F);
}

std::vector<float> silence(const AudioClipData& c) {
  return std::vector<float>(static_cast<std::size_t>(std::max(0.0F, c.length) * static_cast<float>(c.frequency)), 0.0F);
}

// Adds a plucked note (sine with a little third harmonic, quick attack, exponential decay).
void note(std::vector<float>& out, int rate, float start, float length, float hz, float gain) {
  const auto begin = static_cast<std::size_t>(start * static_cast<float>(rate));
  const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
  for (std::size_t i = 0; i < count && begin + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float env = std::min(t / 0.01F, 1.0F) * std::exp(-t * 4.0F / length);
    const float s = std::sin(kTwoPi * hz * t) + 0.25F * std::sin(kTwoPi * hz * 3.0F * t);
    out[begin + i] += s * env * gain;
  }
}

// A short drum hit: a falling sine for the kick, filtered noise for the hat.
void drum(std::vector<float>& out, int rate, float start, bool kick, float gain, std::minstd_rand& noise) {
  const auto begin = static_cast<std::size_t>(start * static_cast<float>(rate));
  const float length = kick ? 0.18F : 0.05F;
  const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  float phase = 0.0F;
  float last = 0.0F;
  for (std::size_t i = 0; i < count && begin + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float s = 0.0F;
    if (kick) {
      phase += (45.0F + 90.0F * std::exp(-t * 30.0F)) / static_cast<float>(rate);
      s = std::sin(kTwoPi * phase) * std::exp(-t * 18.0F);
    } else {
      const float white = uniform(noise);
      s = (white - last) * 0.5F * std::exp(-t * 70.0F);  // a first difference keeps only the hiss
      last = white;
    }
    out[begin + i] += s * gain;
  }
}

std::vector<float> melody(const AudioClipData& c, const std::vector<std::pair<int, float>>& notes, float step) {
  std::vector<float> out = silence(c);
  float t = 0.0F;
  for (const auto& [n, beats] : notes) {
    if (n > 0) note(out, c.frequency, t, step * beats * 1.6F, midiToHz(n), c.gain);
    t += step * beats;
  }
  return out;
}

std::vector<float> musicLoop(const AudioClipData& c, bool level) {
  // Four bars over a bass line; the loop is whole bars long, so it repeats without a seam.
  std::vector<float> out = silence(c);
  std::minstd_rand noise(777U);
  const int root = level ? 45 : 48;  // A2 driving, C3 calm
  const int chords[4] = {0, level ? 8 : 9, level ? 3 : 5, level ? 10 : 7};
  const float bar = c.length / 4.0F;
  const float beat = bar / 8.0F;
  for (int b = 0; b < 4; ++b) {
    const int chord = root + chords[b];
    for (int k = 0; k < 8; ++k) {
      const float t = static_cast<float>(b) * bar + static_cast<float>(k) * beat;
      note(out, c.frequency, t, beat * 0.9F, midiToHz(chord - 12), c.gain * 0.9F);
      static constexpr int kArp[8] = {0, 7, 12, 16, 12, 7, 4, 7};
      note(out, c.frequency, t, beat * 0.8F,
           midiToHz(chord + 12 + (level ? kArp[k] - (kArp[k] == 16 ? 1 : 0) : kArp[k])), c.gain * 0.45F);
      // The driving tune gets a beat under it: kick on the downbeats, hat between.
      if (level) drum(out, c.frequency, t, k % 4 == 0, c.gain * (k % 4 == 0 ? 1.2F : 0.5F), noise);
    }
  }
  // Fade the tail's decays into the start so the loop point does not click.
  const std::size_t fade = std::min<std::size_t>(out.size() / 50, 2000);
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return out;
}

// The engine at idle: `tone` firing pulses a second (whole cycles in the clip, so it loops without
// a seam), each a decaying burst of low harmonics, with a little combustion noise on the beat.
// The car's sound component pitches it up with the revs.
std::vector<float> engineLoop(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  const float hz = std::max(1.0F, std::round(c.tone * c.length) / c.length);
  std::minstd_rand noise(4242U);
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  float low = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float cycle = t * hz;
    const float p = cycle - std::floor(cycle);
    // Every other pulse a little weaker: an engine's uneven beat.
    const float uneven = (static_cast<int>(cycle) % 2 == 0) ? 1.0F : 0.8F;
    const float pulse = std::exp(-p * 5.0F) * uneven;
    float s = 0.0F;
    for (int h = 1; h <= 6; ++h) s += std::sin(kTwoPi * static_cast<float>(h) * p) / static_cast<float>(h * h);
    low += 0.2F * (uniform(noise) - low);
    out[i] = (s * 0.8F + low * 0.6F) * pulse * c.gain;
  }
  return out;
}

// Tyres sliding: a wavering whistle over a band of hiss. The waver makes whole cycles in the
// clip, so the loop has no seam.
std::vector<float> squealLoop(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  const float wobble = std::max(1.0F, std::round(9.0F * c.length)) / c.length;
  std::minstd_rand noise(999U);
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  float phase = 0.0F;
  float low = 0.0F;
  float band = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float hz = c.tone + 60.0F * std::sin(kTwoPi * wobble * t);
    phase += hz / rate;
    phase -= std::floor(phase);
    low += 0.35F * (uniform(noise) - low);
    band += 0.35F * (low - band);
    const float tone = std::sin(kTwoPi * phase) + 0.3F * std::sin(kTwoPi * 2.0F * phase);
    out[i] = (tone * 0.6F + (low - band) * 1.5F) * c.gain;
  }
  return out;
}

// A crash: a deep thump falling in pitch and a short crunch of noise.
std::vector<float> thud(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  std::minstd_rand noise(31337U);
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  float phase = 0.0F;
  float low = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    phase += (c.toneEnd + (c.tone - c.toneEnd) * std::exp(-t * 12.0F)) / rate;
    const float body = std::sin(kTwoPi * phase) * std::exp(-t * 7.0F);
    low += 0.25F * (uniform(noise) - low);
    const float crunch = low * std::exp(-t * 25.0F);
    const float attack = std::min(t / 0.002F, 1.0F);
    out[i] = (body * 0.8F + crunch * 0.9F) * attack * c.gain;
  }
  return out;
}

// Nitro: rushing air, a band of noise that swells and breathes slowly (whole cycles in the clip).
std::vector<float> rush(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  const float breathe = std::max(1.0F, std::round(3.0F * c.length)) / c.length;
  std::minstd_rand noise(12345U);
  std::uniform_real_distribution<float> uniform(-1.0F, 1.0F);
  float low = 0.0F;
  float band = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float swell = 0.75F + 0.25F * std::sin(kTwoPi * breathe * t);
    const float cutoff = 0.08F + 0.05F * swell;
    low += cutoff * (uniform(noise) - low);
    band += cutoff * (low - band);
    out[i] = (low - band) * 3.0F * swell * c.gain;
  }
  return out;
}

// Scales a clip so its loudest sample is the clip's gain.
void normalise(std::vector<float>& out, float gain) {
  float peak = 0.0F;
  for (const float s : out) peak = std::max(peak, std::abs(s));
  if (peak <= 0.0F) return;
  for (float& s : out) s *= gain / peak;
}

// A train's horn: a chord of three reedy tones (root, major third, fifth) with a slow waver,
// rising in over `attack` and dying away over `release`.
std::vector<float> horn(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  const float ratios[3] = {1.0F, 1.26F, 1.5F};
  float phase[3] = {0.0F, 0.31F, 0.67F};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float waver = 1.0F + 0.004F * std::sin(kTwoPi * 5.0F * t);
    float s = 0.0F;
    for (int k = 0; k < 3; ++k) {
      phase[k] += c.tone * ratios[k] * waver / rate;
      phase[k] -= std::floor(phase[k]);
      for (int h = 1; h <= 5; ++h) s += std::sin(kTwoPi * static_cast<float>(h) * phase[k]) / static_cast<float>(h);
    }
    const float in = c.attack > 0.0F ? std::min(t / c.attack, 1.0F) : 1.0F;
    const float outFade = c.release > 0.0F ? std::clamp((c.length - t) / c.release, 0.0F, 1.0F) : 1.0F;
    out[i] = s * in * outFade;
  }
  normalise(out, c.gain);
  return out;
}

// One stroke of a crossing bell: struck metal, a few inharmonic partials, the high ones dying first.
std::vector<float> bell(const AudioClipData& c) {
  std::vector<float> out = silence(c);
  const float rate = static_cast<float>(c.frequency);
  const float ratios[4] = {1.0F, 2.0F, 2.76F, 5.4F};
  const float amps[4] = {1.0F, 0.5F, 0.4F, 0.2F};
  const float decays[4] = {7.0F, 10.0F, 14.0F, 24.0F};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float s = 0.0F;
    for (int k = 0; k < 4; ++k) s += amps[k] * std::sin(kTwoPi * c.tone * ratios[k] * t) * std::exp(-t * decays[k]);
    out[i] = s * std::min(t / 0.001F, 1.0F);
  }
  // The last few milliseconds fade to nothing, so a stroke never ends on a click.
  const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(rate * 0.02F));
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  normalise(out, c.gain);
  return out;
}

}  // namespace

std::vector<float> synthesiseClip(const AudioClipData& c) {
  if (c.name == "coin") return melody(c, {{88, 1.0F}, {95, 2.0F}}, c.length / 3.0F);
  if (c.name == "level_complete") return melody(c, {{72, 1}, {76, 1}, {79, 1}, {84, 3}}, c.length / 7.0F);
  if (c.name == "level_failed") return melody(c, {{67, 1}, {66, 1}, {65, 1}, {64, 3}}, c.length / 7.0F);
  if (c.name == "objective") return melody(c, {{76, 1}, {83, 2}}, c.length / 3.5F);
  if (c.name == "nitro") return rush(c);
  if (c.name == "engine_hum") return engineLoop(c);
  if (c.name == "tyre_squeal") return squealLoop(c);
  if (c.name == "crash") return thud(c);
  if (c.name == "train_horn") return horn(c);
  if (c.name == "crossing_bell") return bell(c);
  if (c.name == "music_menu") return musicLoop(c, false);
  if (c.name == "music_level") return musicLoop(c, true);
  return c.synthesise();
}

void synthesiseClipTable() {
  for (const auto& clip : AudioClipTable::all()) {
    if (clip->samples && !clip->samples->empty()) continue;
    AudioClipTable::setSamples(clip->name, synthesiseClip(*clip));
  }
}

}  // namespace engine
