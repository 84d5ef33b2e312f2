#pragma once
// The backend of runs without a device: it plays nothing and records every call, so tests can read
// what would have been heard.
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  enum class Kind { Play, Stop, Volume, Pitch, Pause };
  struct Call {
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string clip;  // Play only
    float value = 0.0F;  // Volume, Pitch; Play: the volume
    bool flag = false;   // Pause: paused; Play: loop
  };

  void play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void setPaused(bool paused) override;

  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
  [[nodiscard]] bool paused() const { return paused_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool paused_ = false;
};

}  // namespace engine
