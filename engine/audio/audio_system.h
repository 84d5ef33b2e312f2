#pragma once
// The audio module: keeps the voices that play, advances them on real time at the start of every
// frame (not while the global pause holds), ends those whose clip is over, and passes volume and
// pitch changes to the backend. It joins the engine on first use. The backend is the headless
// recorder until the window backend installs its own.
//
// A voice belongs to a component: an AudioSource (its clip and one-shots follow the source's
// volume and pitch) or any other component that drives a voice itself (the car's engine sound
// sets volume and pitch every frame), or to nobody (a button's click). When its owner goes away a
// voice ends, except music: a music voice fades out over the crossfade time, and a music source
// that starts the same clip meanwhile takes the fading voice over where it is, so the menus'
// music runs on from scene to scene and a change of tune crossfades. While a clip that ducks
// music sounds, the music is lowered.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/waveform.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSource;
class Component;
class HeadlessAudioBackend;

class AudioSystem final : public EngineModule {
 public:
  // Seconds a music voice takes to fade out after its source went, and a new tune to fade in.
  static constexpr float kCrossfadeSeconds = 1.0F;
  // The music's level while a ducking clip sounds.
  static constexpr float kDuckLevel = 0.3F;

  // The module, registered with the engine on first call.
  static AudioSystem& instance();

  static void setBackend(std::shared_ptr<AudioBackend> backend);
  [[nodiscard]] static AudioBackend& backend();
  // The headless recorder when it is the backend, else nullptr.
  [[nodiscard]] static HeadlessAudioBackend* headless();

  // Starts a voice of `source`; a main voice loops with the source's loop flag, a one-shot never.
  AudioBackend::VoiceId start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
  // Starts a voice that `owner` drives with setVoice (volume and pitch before the mix's volumes).
  AudioBackend::VoiceId startOwned(Component& owner, const AudioClip& clip, float volume, float pitch, bool loop);
  void setVoice(AudioBackend::VoiceId voice, float volume, float pitch);
  // Plays `clip` once, owned by nobody (interface sounds).
  AudioBackend::VoiceId playEffect(const AudioClip& clip, float volume = 1.0F, float pitch = 1.0F);
  // A voice of this clip started in the current frame (so one press never clicks twice).
  [[nodiscard]] bool startedThisFrame(std::string_view clipName) const;

  void stop(AudioBackend::VoiceId voice);
  // Ends every voice of an owner; its music fades out instead (see above).
  void stopAll(const Component& owner);
  // The voice plays for `owner` (any owner when null); a fading music voice plays for nobody.
  [[nodiscard]] bool playing(AudioBackend::VoiceId voice, const Component* owner = nullptr) const;
  [[nodiscard]] float position(AudioBackend::VoiceId voice) const;
  [[nodiscard]] std::size_t voiceCount() const { return voices_.size(); }

  void setPaused(bool paused);
  [[nodiscard]] bool paused() const { return paused_; }
  void setMasterVolume(float volume);
  [[nodiscard]] float masterVolume() const { return masterVolume_; }
  // The player's effects and music volumes, 0..1.
  void setOutputVolume(AudioOutput output, float volume);
  [[nodiscard]] float outputVolume(AudioOutput output) const;
  // 1, or down towards kDuckLevel while a ducking clip sounds.
  [[nodiscard]] float duck() const { return duck_; }
  // The volume the backend was last given for a voice (tests), -1 for no such voice.
  [[nodiscard]] float sentVolume(AudioBackend::VoiceId voice) const;

  void frameStart() override;
  void reset() override;

 private:
  struct Voice {
    AudioBackend::VoiceId id = 0;
    std::weak_ptr<Component> owner;
    const Component* ownerKey = nullptr;
    const AudioSource* source = nullptr;  // the owner when it is an AudioSource
    bool hasOwner = false;
    AudioClip clip;
    float volumeScale = 1.0F;
    float ownVolume = 1.0F;  // voices not of a source
    float ownPitch = 1.0F;
    bool oneShot = false;
    bool loop = false;
    float position = 0.0F;
    // 0..1, moving by fadeRate a second; a leaving voice ends when it reaches 0.
    float fade = 1.0F;
    float fadeRate = 0.0F;
    bool leaving = false;
    long long startFrame = 0;
    float sentVolume = -1.0F;
    float sentPitch = 0.0F;

    void belongTo(Component& o, const AudioSource* s);
  };
  [[nodiscard]] bool isMusic(const Voice& v) const;
  [[nodiscard]] float volumeOf(const Voice& v) const;
  [[nodiscard]] float pitchOf(const Voice& v) const;
  AudioBackend::VoiceId begin(Voice v);
  void leave(Voice& v);

  std::vector<Voice> voices_;
  AudioBackend::VoiceId nextId_ = 1;
  bool paused_ = false;
  float masterVolume_ = 1.0F;
  std::array<float, 2> outputVolume_{1.0F, 1.0F};
  float duck_ = 1.0F;
  float duckHold_ = 0.0F;
};

}  // namespace engine
