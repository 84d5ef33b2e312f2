#pragma once
// Presenting part of a frame on X11. Mesa's software path presents a frame by copying the whole
// back buffer to the window (in the X server: 3.7 MB a frame at 1280 x 720), even when the frame
// drew only the quarter of it that changed (engine/render/frame_damage.h). Where GLX offers
// GLX_MESA_copy_sub_buffer, a partial frame is presented by copying only its changed rectangle to
// the window; the back buffer is left as it was, so the next partial frame starts from it. Any
// other window (no extension, another video driver, an EGL context, the browser) is presented with
// the ordinary swap.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/frame_damage.h"

struct SDL_Window;

namespace engine::sdl {

class GlxCopy {
 public:
  // For `window` and its current GL context: nullptr where the copy is not offered (not an X11
  // window, not a GLX context, no GLX_MESA_copy_sub_buffer).
  [[nodiscard]] static std::unique_ptr<GlxCopy> find(SDL_Window* window);
  ~GlxCopy();
  GlxCopy(const GlxCopy&) = delete;
  GlxCopy& operator=(const GlxCopy&) = delete;

  // Copies `area` (pixels, origin top left) of the back buffer to the window; the copy flushes
  // what was drawn first. `area` must lie within the drawable.
  void copy(const PixelRect& area) const;

 private:
  struct Functions;
  explicit GlxCopy(SDL_Window* window, std::unique_ptr<Functions> functions);
  SDL_Window* window_;
  std::unique_ptr<Functions> functions_;
};

// What the window shows on the screen (RGBA, rows from the top), read back from the X server:
// false where that cannot be read (not an X11 window, one not fully on the screen, a build
// without Xlib).
bool readShownWindow(SDL_Window* window, std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace engine::sdl
