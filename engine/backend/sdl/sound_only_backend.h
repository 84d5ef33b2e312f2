#pragma once
// A run without a window that still plays its sound: the audio device opens on its own (SDL's
// audio needs no display; with SDL_AUDIODRIVER=disk it writes to a file instead of a speaker)
// and every frame lasts as long as the sound the device has taken since the frame before, so the
// game's time and the sound's stay in step however fast or slow the machine is. For recording
// what a run sounds like; the game is otherwise the headless one.
#include <memory>

#include "engine/backend/backend.h"

namespace engine::sdl {

class SdlAudioBackend;

class SoundOnlyBackend final : public Backend {
 public:
  SoundOnlyBackend();
  ~SoundOnlyBackend() override;
  SoundOnlyBackend(const SoundOnlyBackend&) = delete;
  SoundOnlyBackend& operator=(const SoundOnlyBackend&) = delete;

  // Opens the audio device; false (logged) when there is none.
  [[nodiscard]] bool open();

  [[nodiscard]] std::string name() const override { return "sound"; }
  bool pollEvents() override { return true; }
  // Waits until the device has taken a 60th of a second more, and returns how much it took.
  [[nodiscard]] float frameTime() override;
  bool screenshot(const std::filesystem::path& file) override;

 private:
  std::shared_ptr<SdlAudioBackend> audio_;
  long long used_ = 0;
};

}  // namespace engine::sdl
