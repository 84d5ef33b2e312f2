#pragma once
// Real sound for the audio model: SDL_mixer opens the device, and its post-mix hook runs our own
// small mixer so that every voice can change pitch while it plays (SDL_mixer's channels cannot).
// What plays, and how loud, is the audio model's business (the car's sounds included); this only
// mixes: volume changes glide over a few milliseconds so a once-a-frame change never clicks, and a
// limiter on the sum keeps a pile of sounds from clipping. All voice state is shared with the
// audio thread under the device lock.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine::sdl {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend() = default;
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Opens the device and renders every clip; false (logged) when there is no audio device.
  bool open();

  void play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void setPaused(bool paused) override;

  // The audio thread's mixing step (public for the C callback).
  void mix(float* out, int frames);

  // The device's sample rate, and how many sample frames it has been given since the mixer joined
  // it (also while paused; the few frames of silence before, while the clips are made, are not
  // counted): the clock of what has been heard. A recording test drives its frames by it, so
  // the game's time and the recording's line up however loaded the machine is.
  [[nodiscard]] int rate() const { return rate_; }
  [[nodiscard]] static long long mixedFrames();
  // True when the device takes floats (else 16-bit integers); both interleaved stereo or more.
  [[nodiscard]] static bool floatSamples();
  [[nodiscard]] static int channels();

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const std::vector<float>> samples;
    double position = 0.0;  // in source samples
    double rate = 1.0;      // source rate over device rate
    float volume = 1.0F;
    float heard = -1.0F;  // the volume the mix has glided to (-1: not yet started)
    float pitch = 1.0F;
    int priority = 128;
    bool loop = false;
  };
  static constexpr std::size_t kMaxVoices = 32;

  std::mutex mutex_;
  std::vector<Voice> voices_;
  bool paused_ = false;
  bool open_ = false;
  int rate_ = 44100;
  float limiter_ = 1.0F;
};

}  // namespace engine::sdl
