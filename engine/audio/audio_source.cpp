/*
 * Turns play and stop calls into voices of the AudioSystem, which does the timing and mixing. The
 * source keeps the id of its main voice and a record of what it was asked to play; one-shot voices
 * are found again by their owner when stopAll() ends them.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(AudioSource)

void AudioSource::fields(Fields& f) {
  f("clip", clip);
  f("volume", volume);
  f("pitch", pitch);
  f("priority", priority);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  f("mute", mute);
  // The two members set here are snapshots, refreshed only when writing; isPlaying() gives the
  // live answer.
  if (f.mode() == Fields::Mode::Write) {
    isPlayingState_ = isPlaying();
    oneShotNames_.clear();
    for (const OneShot& s : oneShots_) oneShotNames_.push_back(s.clip.name());
  }
  f.state("isPlaying", isPlayingState_);
  f.state("playCount", playCount_);
  f.state("oneShots", oneShotNames_);
  f.method("Play", [this] { play(); });
  f.method("Stop", [this] { stop(); });
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  AudioSystem::instance().stopAll(*this);
}

void AudioSource::onDestroy() {
  AudioSystem::instance().stopAll(*this);
}

void AudioSource::play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    log::warning("The audio source on \"{}\" is not active and cannot play", gameObject().name());
    return;
  }
  AudioSystem& audio = AudioSystem::instance();
  // Stopping by id cuts just the old main voice; stopAll() would also end the one-shots.
  audio.stop(mainVoice_);
  mainVoice_ = audio.start(*this, clip, 1.0F, false);
  playCount_ += 1;
}

void AudioSource::stop() {
  AudioSystem::instance().stopAll(*this);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!oneShot) {
    log::warning("A one-shot without a clip was asked of the audio source on \"{}\"", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    log::warning("The audio source on \"{}\" is not active and cannot play", gameObject().name());
    return;
  }
  oneShots_.push_back(OneShot{oneShot, volumeScale, Time::frameCount()});
  AudioSystem::instance().start(*this, oneShot, volumeScale, true);
}

bool AudioSource::isPlaying() const {
  // The owner is passed because another source can take over a fading music voice, id included,
  // while mainVoice_ here still names it.
  return AudioSystem::instance().playing(mainVoice_, this);
}

float AudioSource::time() const {
  return AudioSystem::instance().position(mainVoice_);
}

}  // namespace engine
