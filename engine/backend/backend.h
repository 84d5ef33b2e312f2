#pragma once
// What the main loop needs of a platform: events in, a frame time, a picture out. The headless
// backend runs on an exact frame time with no window; the SDL backend opens a real one.
#include <filesystem>
#include <string>

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;
  [[nodiscard]] virtual std::string name() const = 0;
  // Reads the platform's events into the engine's Input (frame step 1). False when the player
  // closed the window.
  virtual bool pollEvents() = 0;
  // The unscaled length of the frame about to run, in seconds.
  [[nodiscard]] virtual float frameTime() = 0;
  // Shows the frame that was just rendered.
  virtual void present() {}
  // Writes the last frame as a PNG file; false when this backend cannot or the write failed.
  virtual bool screenshot(const std::filesystem::path& /*file*/) { return false; }
};

}  // namespace engine
