/*
 * Each override packs its arguments into one Call and hands it to record(), which appends it in
 * call order.
 */
#include "engine/audio/headless_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

// A full record of 65536 calls loses its oldest 32768 before the new one goes in, leaving 32769.
void HeadlessAudioBackend::record(Call call) {
  // The older half goes at once, so dropping costs one move per kMaxCalls / 2 calls.
  if (calls_.size() >= kMaxCalls)
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
  calls_.push_back(std::move(call));
}

void HeadlessAudioBackend::play(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
  record(Call{Kind::Play, voice, clip.name(), params.volume, params.loop});
}

void HeadlessAudioBackend::stop(VoiceId voice) {
  record(Call{Kind::Stop, voice, {}, 0.0F, false});
}

void HeadlessAudioBackend::setVolume(VoiceId voice, float volume) {
  record(Call{Kind::Volume, voice, {}, volume, false});
}

void HeadlessAudioBackend::setPitch(VoiceId voice, float pitch) {
  record(Call{Kind::Pitch, voice, {}, pitch, false});
}

void HeadlessAudioBackend::setPaused(bool paused) {
  paused_ = paused;
  // A pause concerns no single voice, so voice stays 0 and the flag tells pause from resume.
  record(Call{Kind::Pause, 0, {}, 0.0F, paused});
}

}  // namespace engine
