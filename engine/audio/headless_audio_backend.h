#pragma once
// The backend of runs without a device: it plays nothing and records its calls, so tests can read
// what would have been heard. The record keeps the latest kMaxCalls calls: a headless game runs for
// hours and sets volumes every frame, so an unbounded record would be a leak (about 50 bytes a frame).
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
    std::string clip;    // Play only
    float value = 0.0F;  // Volume, Pitch; Play: the volume
    bool flag = false;   // Pause: paused; Play: loop
  };

  void play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void setPaused(bool paused) override;

  static constexpr std::size_t kMaxCalls = 1 << 16;

  // The calls in order, the oldest beyond kMaxCalls dropped.
  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
  [[nodiscard]] bool paused() const { return paused_; }
  void clear() { calls_.clear(); }

 private:
  void record(Call call);

  std::vector<Call> calls_;
  bool paused_ = false;
};

}  // namespace engine
