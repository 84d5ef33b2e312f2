/*
 * Keeps the list of voices and mixes it. The calls that start a sound fill in a Voice and pass it
 * to begin(), which numbers it, works out its first volume and pitch and hands it to the backend.
 * After that frameStart() advances positions and fades, removes ended voices, moves the duck level
 * and sends the backend only what changed. Looping or main music that loses its owner stays in the
 * list as a leaving voice until it has faded out or a source claims it.
 */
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

std::size_t slot(AudioOutput output) {
  return output == AudioOutput::Music ? 1U : 0U;
}

// The duck comes in quickly under a beep and lets the music back up slowly.
constexpr float kDuckAttackSeconds = 0.08F;
constexpr float kDuckReleaseSeconds = 0.5F;
// The music stays down this long after a ducking clip ends, so a run of beeps (a countdown's last
// seconds) holds it down instead of pumping it up and down between them.
constexpr float kDuckHoldSeconds = 0.6F;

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
  // The voices are stopped while the slot still holds the old backend; the assignment below may
  // destroy it, after which `old` must not be used.
  for (const Voice& v : self.voices_) old.stop(v.id);
  backendSlot() = backend != nullptr ? std::move(backend) : std::make_shared<HeadlessAudioBackend>();
  AudioBackend& now = *backendSlot();
  now.setPaused(self.paused_);
  // What plays goes on playing where it is: the window opens its sound device after the first
  // frame, when the menu's music has already started.
  for (const Voice& v : self.voices_) {
    const auto owner = v.owner.lock();
    const int priority = owner != nullptr && v.source != nullptr ? v.source->priority : 128;
    now.play(v.id, v.clip, AudioBackend::VoiceParams{v.sentVolume, v.sentPitch, priority, v.loop, v.position});
  }
}

AudioBackend& AudioSystem::backend() {
  return *backendSlot();
}

HeadlessAudioBackend* AudioSystem::headless() {
  return dynamic_cast<HeadlessAudioBackend*>(backendSlot().get());
}

bool AudioSystem::isMusic(const Voice& v) const {
  const AudioClipData* d = v.clip.data();
  return d != nullptr && d->output == AudioOutput::Music;
}

float AudioSystem::volumeOf(const Voice& v) const {
  float base = v.ownVolume;
  if (v.source != nullptr) base = v.source->effectiveVolume();
  const AudioClipData* d = v.clip.data();
  const AudioOutput out = d != nullptr ? d->output : AudioOutput::Effects;
  const float duck = out == AudioOutput::Music ? duck_ : 1.0F;
  // A music source at 0.8 with music volume 0.5 and duck 0.3, the rest at 1, gives 0.8 * 0.5 * 0.3
  // = 0.12. The clamp acts on the product, not on the single factors.
  return std::clamp(base * v.volumeScale * masterVolume_ * outputVolume_[slot(out)] * duck * v.fade, 0.0F, 1.0F);
}

float AudioSystem::pitchOf(const Voice& v) const {
  return v.source != nullptr ? v.source->pitch : v.ownPitch;
}

AudioBackend::VoiceId AudioSystem::begin(Voice v) {
  v.id = nextId_++;
  v.startFrame = Time::frameCount();
  if (isMusic(v)) {
    // A new tune comes in under the one going out; the first tune of all starts at once.
    const bool crossfading =
        std::any_of(voices_.begin(), voices_.end(), [this](const Voice& o) { return o.leaving && isMusic(o); });
    // The fade has to be set before volumeOf() runs below, so that the backend first hears the new
    // tune at volume 0 and not at full level.
    if (crossfading) {
      v.fade = 0.0F;
      v.fadeRate = 1.0F / kCrossfadeSeconds;
    }
  }
  v.sentVolume = volumeOf(v);
  v.sentPitch = pitchOf(v);
  const int priority = v.source != nullptr ? v.source->priority : 128;
  backend().play(v.id, v.clip, AudioBackend::VoiceParams{v.sentVolume, v.sentPitch, priority, v.loop});
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

AudioBackend::VoiceId AudioSystem::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
  if (!oneShot && clip.data() != nullptr && clip.data()->output == AudioOutput::Music) {
    // The same tune fading out from the scene before: take it over where it is.
    for (Voice& o : voices_) {
      // The voice keeps its id, position, loop flag and current fade, and the backend does not
      // restart it. Caught at fade 0.4, it is back at 1 after 0.6 s.
      if (o.leaving && o.clip == clip) {
        o.belongTo(source, &source);
        o.volumeScale = volumeScale;
        o.leaving = false;
        o.fadeRate = 1.0F / kCrossfadeSeconds;
        return o.id;
      }
    }
  }
  Voice v;
  v.belongTo(source, &source);
  v.clip = clip;
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  v.loop = !oneShot && source.loop;
  return begin(std::move(v));
}

AudioBackend::VoiceId AudioSystem::startOwned(Component& owner, const AudioClip& clip, float volume, float pitch,
                                              bool loop) {
  Voice v;
  v.belongTo(owner, nullptr);
  v.clip = clip;
  v.ownVolume = volume;
  v.ownPitch = pitch;
  v.loop = loop;
  // A voice that does not loop counts as a one-shot, so stopAll() cuts it even when its clip is
  // music.
  v.oneShot = !loop;
  return begin(std::move(v));
}

void AudioSystem::setVoice(AudioBackend::VoiceId voice, float volume, float pitch) {
  for (Voice& v : voices_) {
    // Voices of an AudioSource are skipped, as their volume and pitch are read from the source.
    // The new values reach the backend at the next frameStart().
    if (v.id == voice && v.source == nullptr) {
      v.ownVolume = volume;
      v.ownPitch = pitch;
    }
  }
}

AudioBackend::VoiceId AudioSystem::playEffect(const AudioClip& clip, float volume, float pitch) {
  if (!clip) return 0;
  Voice v;
  v.clip = clip;
  v.ownVolume = volume;
  v.ownPitch = pitch;
  v.oneShot = true;
  return begin(std::move(v));
}

bool AudioSystem::startedThisFrame(std::string_view clipName) const {
  const long long frame = Time::frameCount();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.startFrame == frame && v.clip.name() == clipName; });
}

void AudioSystem::stop(AudioBackend::VoiceId voice) {
  const auto n = std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
  if (n > 0) backend().stop(voice);
}

void AudioSystem::Voice::belongTo(Component& o, const AudioSource* s) {
  owner = o.weak_from_this();
  ownerKey = &o;
  source = s;
  hasOwner = true;
}

void AudioSystem::leave(Voice& v) {
  v.leaving = true;
  v.owner.reset();
  v.ownerKey = nullptr;
  v.source = nullptr;
  v.hasOwner = false;
  v.fadeRate = -1.0F / kCrossfadeSeconds;
}

void AudioSystem::stopAll(const Component& owner) {
  // The ids are gathered first because stop() erases from voices_, which must not happen while the
  // loop walks it.
  std::vector<AudioBackend::VoiceId> ids;
  for (Voice& v : voices_) {
    if (v.ownerKey != &owner) continue;
    if (isMusic(v) && !v.oneShot) {
      // leave() clears the source, after which volumeOf() falls back to ownVolume, so the source's
      // current volume is copied before that.
      if (v.source != nullptr) v.ownVolume = v.source->effectiveVolume();
      leave(v);
    } else {
      ids.push_back(v.id);
    }
  }
  for (auto id : ids) stop(id);
}

bool AudioSystem::playing(AudioBackend::VoiceId voice, const Component* owner) const {
  if (voice == 0) return false;
  return std::any_of(voices_.begin(), voices_.end(), [voice, owner](const Voice& v) {
    return v.id == voice && !v.leaving && (owner == nullptr || v.ownerKey == owner);
  });
}

float AudioSystem::position(AudioBackend::VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return v.position;
  }
  return 0.0F;
}

float AudioSystem::sentVolume(AudioBackend::VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return v.sentVolume;
  }
  return -1.0F;
}

void AudioSystem::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  backend().setPaused(paused);
}

void AudioSystem::setMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0F, 1.0F);
}

void AudioSystem::setOutputVolume(AudioOutput output, float volume) {
  // A NaN would pass through the clamp, so non-finite values become 1 first.
  outputVolume_[slot(output)] = std::clamp(std::isfinite(volume) ? volume : 1.0F, 0.0F, 1.0F);
}

float AudioSystem::outputVolume(AudioOutput output) const {
  return outputVolume_[slot(output)];
}

void AudioSystem::frameStart() {
  // Sound follows the real clock; the global pause holds every voice where it is.
  const float dt = paused_ ? 0.0F : Time::unscaledDeltaTime();
  std::vector<AudioBackend::VoiceId> ended;
  bool ducking = false;
  for (Voice& v : voices_) {
    if (v.hasOwner) {
      auto owner = v.owner.lock();
      // Catches owners that went away without stopAll(). Their music fades from the ownVolume
      // saved last frame, because the source may no longer exist to be asked.
      if (owner == nullptr || owner->lifecycle().destroyed) {
        if (isMusic(v) && !v.oneShot) {
          leave(v);
        } else {
          ended.push_back(v.id);
          continue;
        }
      }
    }
    v.position += dt * std::abs(pitchOf(v));
    const float length = v.clip.length();
    if (v.position >= length) {
      if (v.loop && length > 0.0F) {
        // The overshoot is kept: 2.1 s into a 2 s loop becomes 0.1 s. A zero length must not get
        // here, since fmod by 0 gives NaN.
        v.position = std::fmod(v.position, length);
      } else {
        ended.push_back(v.id);
        continue;
      }
    }
    if (v.fadeRate != 0.0F) {
      v.fade = std::clamp(v.fade + v.fadeRate * dt, 0.0F, 1.0F);
      if (v.fade >= 1.0F) v.fadeRate = 0.0F;
      // Only a leaving voice ends at 0, because a new tune also begins its crossfade there.
      if (v.leaving && v.fade <= 0.0F) {
        ended.push_back(v.id);
        continue;
      }
    }
    const AudioClipData* d = v.clip.data();
    if (d != nullptr && d->ducksMusic && !v.leaving) ducking = true;
  }
  for (auto id : ended) stop(id);

  // The hold restarts in every frame with a ducking clip and runs down only afterwards, so beeps
  // with 0.5 s of silence between them never let the music rise.
  duckHold_ = ducking ? kDuckHoldSeconds : std::max(0.0F, duckHold_ - dt);
  const float target = ducking || duckHold_ > 0.0F ? kDuckLevel : 1.0F;
  const float seconds = target < duck_ ? kDuckAttackSeconds : kDuckReleaseSeconds;
  // The full way between 1 and 0.3 takes 0.08 s down and 0.5 s up: a 0.016 s frame moves the level
  // by 0.14 down or about 0.022 up. While paused, dt is 0 and the level stays.
  const float step = dt / seconds * (1.0F - kDuckLevel);
  duck_ = target < duck_ ? std::max(target, duck_ - step) : std::min(target, duck_ + step);

  for (Voice& v : voices_) {
    // Kept so that a music voice whose source goes fades out from the level it was heard at.
    if (v.source != nullptr) v.ownVolume = v.source->effectiveVolume();
    const float volume = volumeOf(v);
    if (volume != v.sentVolume) {
      v.sentVolume = volume;
      backend().setVolume(v.id, volume);
    }
    const float pitch = pitchOf(v);
    if (pitch != v.sentPitch) {
      v.sentPitch = pitch;
      backend().setPitch(v.id, pitch);
    }
  }
}

// Cuts every voice without a fade, telling the backend before the list with the ids is cleared.
// nextId_ runs on, so an id kept from before the reset does not match a new voice.
void AudioSystem::reset() {
  for (const Voice& v : voices_) backend().stop(v.id);
  voices_.clear();
  setPaused(false);
  masterVolume_ = 1.0F;
  outputVolume_ = {1.0F, 1.0F};
  duck_ = 1.0F;
  duckHold_ = 0.0F;
  // A fresh process has heard nothing yet.
  if (HeadlessAudioBackend* h = headless()) h->clear();
}

}  // namespace engine
