#pragma once
// What the main loop needs of a platform: events in, a frame time, a picture out. The headless
// backend runs on an exact frame time with no window; the SDL backend opens a real one. The loop
// itself is engine::GameLoop (engine/app/game_loop.h): a backend never runs frames of its own.
#include <filesystem>
#include <string>

namespace engine {

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;
  [[nodiscard]] virtual std::string name() const = 0;
  // Reads the platform's events into the engine's Input (frame step 1), after the loop has
  // cleared last frame's key edges. False when the player closed the window.
  virtual bool pollEvents() = 0;
  // The unscaled length of the frame about to run, in seconds.
  [[nodiscard]] virtual float frameTime() = 0;
  // Shows the frame that was just rendered.
  virtual void present() {}
  // Writes the last frame as a PNG file; false when this backend cannot or the write failed.
  // Called before present() on a run's last frame.
  virtual bool screenshot(const std::filesystem::path& /*file*/) { return false; }
  // True when a player is there to end the run (a window to close). A run on a backend without
  // one needs a frame limit, a script or the autoplay to end.
  [[nodiscard]] virtual bool interactive() const { return false; }
};

}  // namespace engine
