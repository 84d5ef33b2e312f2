#pragma once
// The game in a window. SdlBackend opens an SDL window with an OpenGL 3.3 core context (GLES 3.0
// where that is missing), installs the GL renderer, the window's input and, after the first frame
// is up, the SDL_mixer sound backend. Frames run on the real clock, each frame's time clamped so a
// stall never makes the physics jump, and are paced to 60 a second where the swap does not wait
// for the display (engine/app/frame_pacer.h), ten a second while the window is minimised or
// hidden; each frame's timing feeds the quality governor. It never includes SDL or GL in this header: app/main.cpp,
// benchmarks and tests use it like any other backend, through engine::GameLoop.
//
// The caller sets up the process first (data directory, seed, first scene requested through
// SceneManager) and tears it down after; the backend only owns the window, GL, audio and input,
// from open() until it is destroyed.
#include <memory>
#include <string>

#include "engine/backend/backend.h"

namespace engine::sdl {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Drive Time";
  // Above 0: every frame lasts exactly this long in game time (reproducible window runs, the
  // autopilot in CI); otherwise the real clock, clamped to maxFrameTime.
  float fixedFrameTime = 0.0F;
  float maxFrameTime = 0.1F;
  // Play sound; off when no audio device can be opened (the run goes on silently).
  bool audio = true;
  // Holding frames to 60 a second when the swap does not (no vsync, a virtual display). `Auto`
  // paces a player's run (the real clock) and leaves a run on `fixedFrameTime` (the autoplay, a
  // script, a benchmark of raw frame cost) to run as fast as it can. In a browser the page's
  // animation frames pace the game and this is ignored.
  enum class Pacing { Auto, On, Off };
  Pacing pacing = Pacing::Auto;
  // Draw only what changed since the last frame where the window keeps its back buffer (found out
  // when the window opens); off draws every frame whole.
  bool partialFrames = true;
};

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(WindowOptions options);
  ~SdlBackend() override;

  // Opens the window and starts the renderer; false when no window could be opened (no display,
  // no GL 3.3 or GLES 3.0): the caller may fall back to headless.
  [[nodiscard]] bool open();

  [[nodiscard]] std::string name() const override { return "sdl"; }
  bool pollEvents() override;
  [[nodiscard]] float frameTime() override;
  void present() override;
  bool screenshot(const std::filesystem::path& file) override;
  // What the window shows on the screen now, read back from the display server (X11 only; false
  // elsewhere): after the last present, it is the frame as it reached the screen, where
  // screenshot() reads the frame as it was drawn.
  bool screenshotShown(const std::filesystem::path& file);
  [[nodiscard]] bool interactive() const override { return true; }

 private:
  struct Session;
  WindowOptions options_;
  std::unique_ptr<Session> session_;
};

// Tells the game that the window gained or lost the player (focus, minimised, a hidden page): the
// clock holds and every active component hears onApplicationFocus, once per change.
void tellFocus(bool focused);

// True when a display is there to open a window on (cheap; opens nothing).
[[nodiscard]] bool displayAvailable();

}  // namespace engine::sdl
