#pragma once
// The audio module: keeps the voices that play, advances them on real time at the start of every
// frame (not while the global pause holds), ends those whose clip is over, and passes volume and
// pitch changes to the backend. It joins the engine on first use. The backend is the headless
// recorder until the window backend installs its own.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSource;
class HeadlessAudioBackend;

class AudioSystem final : public EngineModule {
 public:
  // The module, registered with the engine on first call.
  static AudioSystem& instance();

  static void setBackend(std::shared_ptr<AudioBackend> backend);
  [[nodiscard]] static AudioBackend& backend();
  // The headless recorder when it is the backend, else nullptr.
  [[nodiscard]] static HeadlessAudioBackend* headless();

  // Starts a voice of `source`; a main voice loops with the source's loop flag, a one-shot never.
  AudioBackend::VoiceId start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
  void stop(AudioBackend::VoiceId voice);
  // Stops every voice of a source.
  void stopAll(const AudioSource& source);
  [[nodiscard]] bool playing(AudioBackend::VoiceId voice) const;
  [[nodiscard]] float position(AudioBackend::VoiceId voice) const;
  [[nodiscard]] std::size_t voiceCount() const { return voices_.size(); }

  void setPaused(bool paused);
  [[nodiscard]] bool paused() const { return paused_; }
  void setMasterVolume(float volume);
  [[nodiscard]] float masterVolume() const { return masterVolume_; }

  void frameStart() override;
  void reset() override;

 private:
  struct Voice {
    AudioBackend::VoiceId id = 0;
    std::weak_ptr<Component> source;
    const AudioSource* sourceKey = nullptr;
    AudioClip clip;
    float volumeScale = 1.0F;
    bool oneShot = false;
    float position = 0.0F;
    float sentVolume = -1.0F;
    float sentPitch = 0.0F;
  };
  [[nodiscard]] float volumeOf(const Voice& v, const AudioSource& s) const;

  std::vector<Voice> voices_;
  AudioBackend::VoiceId nextId_ = 1;
  bool paused_ = false;
  float masterVolume_ = 1.0F;
};

}  // namespace engine
