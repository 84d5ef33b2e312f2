/*
 * Paces a run by the sound device: open() installs the audio backend, and each frameTime() call
 * then waits on the count of mixed frames, with used_ marking how much of that count earlier
 * frames have already turned into game time.
 */
#include "engine/backend/sdl/sound_only_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_audio_backend.h"
#include "engine/core/log.h"

namespace engine::sdl {

SoundOnlyBackend::SoundOnlyBackend() = default;

SoundOnlyBackend::~SoundOnlyBackend() {
  if (audio_) AudioSystem::setBackend(nullptr);
}

bool SoundOnlyBackend::open() {
  auto audio = std::make_shared<SdlAudioBackend>();
  if (!audio->open()) return false;
  audio_ = std::move(audio);
  AudioSystem::setBackend(audio_);
  // The count is static, so start from its present value rather than from zero.
  used_ = SdlAudioBackend::mixedFrames();
  return true;
}

float SoundOnlyBackend::frameTime() {
  if (!audio_) return 1.0F / 60.0F;
  const double rate = audio_->rate();
  const auto step = static_cast<long long>(rate / 60.0);
  // A device that stops taking sound must not hang the run: after a second, go on regardless.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  long long now = SdlAudioBackend::mixedFrames();
  while (now - used_ < step && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    now = SdlAudioBackend::mixedFrames();
  }
  // At a rate of 48000 a step is 800; if the count moved by 1024, the frame lasts about 21.3 ms.
  const double taken = static_cast<double>(std::max(now - used_, step)) / rate;
  used_ = std::max(now, used_ + step);
  return static_cast<float>(std::min(taken, 0.1));
}

bool SoundOnlyBackend::screenshot(const std::filesystem::path& file) {
  return HeadlessBackend().screenshot(file);
}

}  // namespace engine::sdl
