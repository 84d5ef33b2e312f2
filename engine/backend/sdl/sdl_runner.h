#pragma once
// The game in a window. runWindowed opens an SDL window with an OpenGL 3.3 core context, installs
// the GL renderer, the SDL_mixer sound backend and the window's input, then runs the engine's
// frames on the real clock (each frame's time clamped, so a stall never makes the physics jump)
// until the window is closed, Application::quit() is asked for or `frames` have run. It never
// includes SDL or GL in this header: app/main.cpp and tests call it like any other function.
//
// The caller sets up the process first (data directory, seed, first scene requested through
// SceneManager) and tears it down after; the runner only owns the window, GL, audio and input.
#include <functional>
#include <string>
#include <vector>

namespace engine::sdl {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Drive Time";
  // Stop after this many frames; below 0, run until the window closes or the game quits.
  long long frames = -1;
  // Write the last drawn frame here as PNG when the run ends ("" for none).
  std::string screenshotPath;
  // Above 0: every frame lasts exactly this long in game time (reproducible window runs, the
  // autopilot in CI); otherwise the real clock, clamped to maxFrameTime.
  float fixedFrameTime = 0.0F;
  float maxFrameTime = 0.1F;
  // Play sound; off when no audio device can be opened (the run goes on silently).
  bool audio = true;
  // Called each frame after the window's input has been fed and before Engine::frame: scripted
  // actions and the autopilot add their keys and clicks here. The argument is the frame number.
  std::function<void(long long)> beforeFrame;
  // Called after each frame has been drawn and presented.
  std::function<void(long long)> afterFrame;
  // When set, receives the wall-clock duration of every frame in seconds (benchmarks).
  std::vector<double>* frameTimes = nullptr;
};

// Exit codes of runWindowed.
inline constexpr int kWindowOk = 0;
// No window could be opened (no display, no GL 3.3): the caller may fall back to headless.
inline constexpr int kWindowUnavailable = 3;

// True when a display is there to open a window on (cheap; opens nothing).
[[nodiscard]] bool displayAvailable();

// Runs the game in a window as above; returns kWindowOk or kWindowUnavailable.
int runWindowed(const WindowOptions& options);

}  // namespace engine::sdl
