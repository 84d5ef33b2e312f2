#include "engine/audio/headless_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void HeadlessAudioBackend::play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
  calls_.push_back(Call{Kind::Play, voice, clip.name(), params.volume, params.loop});
}

void HeadlessAudioBackend::stop(VoiceId voice) { calls_.push_back(Call{Kind::Stop, voice, {}, 0.0F, false}); }

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  calls_.push_back(Call{Kind::Volume, voice, {}, volume, false});
}

void HeadlessAudioBackend::setPitch(VoiceId voice, float pitch) {
  calls_.push_back(Call{Kind::Pitch, voice, {}, pitch, false});
}

void HeadlessAudioBackend::setPaused(bool paused) {
  paused_ = paused;
  calls_.push_back(Call{Kind::Pause, 0, {}, 0.0F, paused});
}

}  // namespace engine
