#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::shared_ptr<AudioBackend>& backendSlot() {
  static std::shared_ptr<AudioBackend> b = std::make_shared<HeadlessAudioBackend>();
  return b;
}

}  // namespace

AudioSystem& AudioSystem::instance() {
  static const std::shared_ptr<AudioSystem> module = [] {
    auto m = std::make_shared<AudioSystem>();
    Engine::addModule(m);
    return m;
  }();
  return *module;
}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
  AudioSystem& self = instance();
  AudioBackend& old = *backendSlot();
  for (const Voice& v : self.voices_) old.stop(v.id);
  self.voices_.clear();
  backendSlot() = backend != nullptr ? std::move(backend) : std::make_shared<HeadlessAudioBackend>();
  backendSlot()->setPaused(self.paused_);
}

AudioBackend& AudioSystem::backend() { return *backendSlot(); }

HeadlessAudioBackend* AudioSystem::headless() { return dynamic_cast<HeadlessAudioBackend*>(backendSlot().get()); }

float AudioSystem::volumeOf(const Voice& v, const AudioSource& s) const {
  return std::clamp(s.effectiveVolume() * v.volumeScale * masterVolume_, 0.0F, 1.0F);
}

AudioBackend::VoiceId AudioSystem::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
  Voice v;
  v.id = nextId_++;
  v.source = source.weak_from_this();
  v.sourceKey = &source;
  v.clip = clip;
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  v.sentVolume = volumeOf(v, source);
  v.sentPitch = source.pitch;
  backend().play(v.id, clip, AudioBackend::VoiceParams{v.sentVolume, v.sentPitch, source.priority, !oneShot && source.loop});
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::stop(AudioBackend::VoiceId voice) {
  const auto n = std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
  if (n > 0) backend().stop(voice);
}

void AudioSystem::stopAll(const AudioSource& source) {
  std::vector<AudioBackend::VoiceId> ids;
  for (const Voice& v : voices_) {
    if (v.sourceKey == &source) ids.push_back(v.id);
  }
  for (auto id : ids) stop(id);
}

bool AudioSystem::playing(AudioBackend::VoiceId voice) const {
  if (voice == 0) return false;
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

float AudioSystem::position(AudioBackend::VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return v.position;
  }
  return 0.0F;
}

void AudioSystem::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  backend().setPaused(paused);
}

void AudioSystem::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0F, 1.0F); }

void AudioSystem::frameStart() {
  // Sound follows the real clock; the global pause holds every voice where it is.
  const float dt = paused_ ? 0.0F : Time::unscaledDeltaTime();
  std::vector<AudioBackend::VoiceId> ended;
  for (Voice& v : voices_) {
    auto owner = v.source.lock();
    if (owner == nullptr || owner->lifecycle().destroyed) {
      ended.push_back(v.id);
      continue;
    }
    const auto& s = static_cast<const AudioSource&>(*owner);
    v.position += dt * std::abs(s.pitch);
    const float length = v.clip.length();
    if (v.position >= length) {
      if (!v.oneShot && s.loop && length > 0.0F) {
        v.position = std::fmod(v.position, length);
      } else {
        ended.push_back(v.id);
        continue;
      }
    }
    const float volume = volumeOf(v, s);
    if (volume != v.sentVolume) {
      v.sentVolume = volume;
      backend().setVolume(v.id, volume);
    }
    if (s.pitch != v.sentPitch) {
      v.sentPitch = s.pitch;
      backend().setPitch(v.id, s.pitch);
    }
  }
  for (auto id : ended) stop(id);
}

void AudioSystem::reset() {
  for (const Voice& v : voices_) backend().stop(v.id);
  voices_.clear();
  setPaused(false);
  masterVolume_ = 1.0F;
  // A fresh process has heard nothing yet.
  if (HeadlessAudioBackend* h = headless()) h->clear();
}

}  // namespace engine
