#pragma once
// An AudioSource plays clips from its object: one main clip (play/stop, looping or not, which
// isPlaying reports) and any number of one-shots laid over it (playOneShot). Sound runs on real
// time, like the music a player hears: the time scale does not slow it, only the global pause
// (AudioListener::setPause) holds it. Without a device a clip counts as playing for its length
// divided by |pitch|. Disabling the source or deactivating its object stops what it plays; enabling
// it starts its clip again when playOnAwake is set. Volume, pitch and mute may be changed at any
// time (the backend hears of it once per frame).
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/serial/fields.h"

namespace engine {

class AudioSource : public Component {
  DRIVETIME_COMPONENT_TYPE(AudioSource)

 public:
  AudioClip clip;
  float volume = 1.0F;  // 0..1
  float pitch = 1.0F;
  int priority = 128;  // 0 most important .. 256 least
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Starts the clip from its beginning (restarting it when it plays already). Needs a clip and an
  // active, enabled source; otherwise nothing happens.
  void play();
  void stop();
  // Plays `clip` once at volume × volumeScale beside whatever plays; the main clip is unaffected.
  void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0F);
  // The main clip plays (also while the global pause holds it).
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the main clip.
  [[nodiscard]] float time() const;

  // What this source was asked to play, for tests and the scene dump.
  struct OneShot {
    AudioClip clip;
    float volumeScale = 1.0F;
    long long frame = 0;
  };
  [[nodiscard]] const std::vector<OneShot>& oneShots() const { return oneShots_; }
  [[nodiscard]] int playCount() const { return playCount_; }
  void clearRecords() {
    oneShots_.clear();
    playCount_ = 0;
  }

  // The volume the backend hears (mute applied).
  [[nodiscard]] float effectiveVolume() const { return mute ? 0.0F : volume; }

 private:
  AudioBackend::VoiceId mainVoice_ = 0;
  std::vector<OneShot> oneShots_;
  int playCount_ = 0;
  // Dumped so a scene dump shows what sounds.
  bool isPlayingState_ = false;
  std::vector<std::string> oneShotNames_;
};

}  // namespace engine
