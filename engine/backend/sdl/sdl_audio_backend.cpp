/*
 * Adds the game's voices to SDL_mixer's output. open() starts the device, renders the clip table
 * and hooks postMix; from then on the audio thread calls postMix, which has mix() fill a stereo
 * float buffer and adds that to the device's samples. The game side only edits the voice list and
 * the pause flag, under the same mutex that mix() holds. The device's format and channel count sit
 * in file-level variables, read by the callback and the static accessors.
 */
#include "engine/backend/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_synthesis.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {
SdlAudioBackend* gActive = nullptr;
SDL_AudioFormat gFormat = AUDIO_F32SYS;
int gChannels = 2;
// Every sample frame the device has been given since it opened, ours or not.
std::atomic<long long> gMixed{0};

void postMix(void* /*udata*/, Uint8* stream, int len) {
  // Bytes to frames: 4096 bytes of stereo float are 4096 / (4 * 2) = 512 frames.
  const int bytesPerSample = gFormat == AUDIO_F32SYS ? 4 : 2;
  const int frames = len / (bytesPerSample * gChannels);
  gMixed += frames;
  if (gActive == nullptr) return;
  std::vector<float> mixed(static_cast<std::size_t>(frames) * 2, 0.0F);
  gActive->mix(mixed.data(), frames);
  for (int i = 0; i < frames; ++i) {
    for (int ch = 0; ch < gChannels; ++ch) {
      // Channel 0 takes the left sample, channel 1 and those beyond it the right. A mono device
      // loses nothing, as mix() writes the same value to both sides.
      const float v = mixed[static_cast<std::size_t>(i * 2 + std::min(ch, 1))];
      const std::size_t at = static_cast<std::size_t>(i * gChannels + ch);
      if (gFormat == AUDIO_F32SYS) {
        auto* f = reinterpret_cast<float*>(stream);
        f[at] = std::clamp(f[at] + v, -1.0F, 1.0F);
      } else {
        auto* s = reinterpret_cast<Sint16*>(stream);
        const float sum = static_cast<float>(s[at]) / 32768.0F + v;
        // Scaling by 32767 keeps a full 1.0 within Sint16: 16384 in the stream plus v = 0.25 gives
        // 0.75, stored as 24575.
        s[at] = static_cast<Sint16>(std::lround(std::clamp(sum, -1.0F, 1.0F) * 32767.0F));
      }
    }
  }
}
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  // The hook comes out first, so that postMix no longer calls into an object being destroyed.
  Mix_SetPostMix(nullptr, nullptr);
  gActive = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning("No sound: the audio system did not start ({})", SDL_GetError());
    return false;
  }
  gMixed = 0;
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    log::warning("No sound: no audio device could be opened ({})", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  int channels = 0;
  // The device may open with another rate or channel count than asked for, and rate_ sets both the
  // playback step and the glide times.
  Mix_QuerySpec(&rate_, &format, &channels);
  if (format != AUDIO_F32SYS && format != AUDIO_S16SYS) {
    log::warning("No sound: the audio device's format is not one we mix");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  gFormat = format;
  gChannels = std::max(channels, 1);
  synthesiseClipTable();
  log::info("Sound: {} Hz, {} channels, driver {}", rate_, channels,
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
  open_ = true;
  gActive = this;
  // Hooked last, because the callback can fire at once and needs the format, the channel count and
  // gActive in place.
  Mix_SetPostMix(postMix, nullptr);
  return true;
}

void SdlAudioBackend::play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
  const AudioClipData* data = clip.data();
  if (!open_ || data == nullptr) return;
  std::shared_ptr<const std::vector<float>> samples = data->samples;
  // A clip without rendered samples is synthesised before the lock is taken, so the audio thread
  // does not wait for it.
  if (!samples || samples->empty()) samples = std::make_shared<std::vector<float>>(synthesiseClip(*data));
  Voice v;
  v.id = voice;
  v.samples = std::move(samples);
  // Source samples per device frame at pitch 1: a 22050 Hz clip on a 44100 Hz device gives 0.5.
  v.rate = static_cast<double>(data->frequency) / static_cast<double>(rate_);
  v.volume = params.volume;
  v.pitch = params.pitch;
  v.priority = params.priority;
  v.loop = params.loop;
  v.position = std::max(0.0, static_cast<double>(params.startAt) * static_cast<double>(data->frequency));
  std::lock_guard<std::mutex> lock(mutex_);
  if (voices_.size() >= kMaxVoices) {
    // Steal the least important voice (the highest priority number), the new one if it is least.
    auto worst = std::max_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    // On a tie max_element returns the first, so the voice longest in the list goes: among 32
    // voices of priority 128 a new 128 replaces the oldest, while a new 200 is dropped.
    if (worst->priority < v.priority) return;
    voices_.erase(worst);
  }
  voices_.push_back(std::move(v));
}

void SdlAudioBackend::stop(VoiceId voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id == voice) v.volume = volume;
  }
}

void SdlAudioBackend::setPitch(VoiceId voice, float pitch) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id == voice) v.pitch = pitch;
  }
}

void SdlAudioBackend::setPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
}

bool SdlAudioBackend::floatSamples() {
  return gFormat == AUDIO_F32SYS;
}

int SdlAudioBackend::channels() {
  return gChannels;
}

long long SdlAudioBackend::mixedFrames() {
  return gMixed.load();
}

void SdlAudioBackend::mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Voices keep their positions while paused, and out stays the silence the caller filled it with.
  if (paused_) return;
  // About 5 ms for a volume change to arrive.
  const float glide = 1.0F - std::exp(-1.0F / (0.005F * static_cast<float>(rate_)));
  for (Voice& v : voices_) {
    const auto& s = *v.samples;
    const auto n = static_cast<double>(s.size());
    // Interpolation reads two neighbouring samples, so a shorter clip cannot be mixed.
    if (n < 2) continue;
    // A new voice starts at its set volume; only later changes glide.
    if (v.heard < 0.0F) v.heard = v.volume;
    // The sign of the pitch is dropped and its size floored at 0.01, so a zero or negative pitch
    // still plays forwards.
    const double step = v.rate * std::max(std::abs(static_cast<double>(v.pitch)), 0.01);
    for (int i = 0; i < frames; ++i) {
      // The last sample serves only as the right-hand neighbour: in a looping clip of 100 samples,
      // position 99.5 wraps to 0.5.
      if (v.position >= n - 1) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, n - 1);
      }
      v.heard += (v.volume - v.heard) * glide;
      const auto at = static_cast<std::size_t>(v.position);
      const auto frac = static_cast<float>(v.position - static_cast<double>(at));
      const float sample = (s[at] + (s[at + 1] - s[at]) * frac) * v.heard;
      out[i * 2] += sample;
      out[i * 2 + 1] += sample;
      v.position += step;
    }
  }
  // Finished one-shots leave here; the audio model stops them on its side when their time is up.
  std::erase_if(voices_,
                [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.samples->size()) - 1; });
  // The limiter: instant down to keep the peak under the ceiling, back up over a quarter second.
  constexpr float kCeiling = 0.9F;
  // Like glide above, a per-frame share that closes about 63% of the gap in the given time.
  const float recover = 1.0F - std::exp(-1.0F / (0.25F * static_cast<float>(rate_)));
  for (int i = 0; i < frames; ++i) {
    const float peak = std::max(std::abs(out[i * 2]), std::abs(out[i * 2 + 1]));
    limiter_ += (1.0F - limiter_) * recover;
    // A peak of 1.8 at gain 1 sets the gain to 0.5, so this very frame leaves at 0.9. The test
    // cannot pass with a peak of zero, so the division holds.
    if (peak * limiter_ > kCeiling) limiter_ = kCeiling / peak;
    out[i * 2] *= limiter_;
    out[i * 2 + 1] *= limiter_;
  }
}

}  // namespace engine::sdl
