#pragma once
// What plays sound. The audio model (AudioSource, AudioListener) decides what plays, when and how
// loud; a backend makes it heard. Each started sound is a voice with an id that stays unique for the
// process; the model tells the backend when a voice starts, changes and stops, and when the global
// pause changes. The window backend plays voices on device channels; the headless one records calls.
#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  using VoiceId = std::uint64_t;
  struct VoiceParams {
    float volume = 1.0F;  // 0..1, mute already applied
    float pitch = 1.0F;   // playback speed
    int priority = 128;   // 0 most important .. 256 least, for channel stealing
    bool loop = false;
    float startAt = 0.0F;  // seconds into the clip (a voice handed over from another backend)
  };

  virtual ~AudioBackend() = default;
  virtual void play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual void setPitch(VoiceId voice, float pitch) = 0;
  // The global pause: every voice holds its place while paused.
  virtual void setPaused(bool paused) = 0;
};

}  // namespace engine
