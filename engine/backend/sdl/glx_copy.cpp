#include "engine/backend/sdl/glx_copy.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>
#include <string>

// Only a desktop SDL with its X11 video driver can hand out the X display and window; the browser
// build and other platforms always swap.
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#define DRIVETIME_GLX_COPY 1
#include <SDL_syswm.h>
#ifdef DRIVETIME_HAS_X11
#include <X11/Xutil.h>
#endif
#endif

namespace engine::sdl {

#ifdef DRIVETIME_GLX_COPY

namespace {

bool x11Window(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return display != nullptr && xWindow != 0;
}

bool hasWord(const char* list, const std::string& word) {
  if (list == nullptr) return false;
  std::istringstream words(list);
  std::string w;
  while (words >> w)
    if (w == word) return true;
  return false;
}

}  // namespace

struct GlxCopy::Functions {
  using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);
  Display* display = nullptr;
  XID drawable = 0;
  CopySubBuffer copySubBuffer = nullptr;
};

std::unique_ptr<GlxCopy> GlxCopy::find(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return nullptr;
  // SDL makes a desktop GL context through GLX unless told to use EGL; EGL's surfaces are not GLX
  // drawables.
  if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) == SDL_TRUE) return nullptr;
  using QueryExtensions = const char* (*)(Display*, int);
  using CurrentDrawable = XID (*)();
  // GLX hands out an entry point for any name, so the extension's name is what tells.
  const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  const auto current = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  if (query == nullptr || current == nullptr) return nullptr;
  if (!hasWord(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
  // The context must draw into this very window (not a pbuffer, not another window).
  if (current() != xWindow) return nullptr;
  auto f = std::make_unique<Functions>();
  f->display = display;
  f->drawable = xWindow;
  f->copySubBuffer = reinterpret_cast<Functions::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (f->copySubBuffer == nullptr) return nullptr;
  return std::unique_ptr<GlxCopy>(new GlxCopy(window, std::move(f)));
}

void GlxCopy::copy(const PixelRect& area) const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  const PixelRect r = area.clampedTo(width, height);
  if (r.empty()) return;
  // GLX counts from the bottom left.
  functions_->copySubBuffer(functions_->display, functions_->drawable, r.x0, height - r.y1, r.x1 - r.x0, r.y1 - r.y0);
}

#else

struct GlxCopy::Functions {};

std::unique_ptr<GlxCopy> GlxCopy::find(SDL_Window* /*window*/) { return nullptr; }

void GlxCopy::copy(const PixelRect& /*area*/) const {}

#endif

GlxCopy::GlxCopy(SDL_Window* window, std::unique_ptr<Functions> functions)
    : window_(window), functions_(std::move(functions)) {}

GlxCopy::~GlxCopy() = default;

#if defined(DRIVETIME_GLX_COPY) && defined(DRIVETIME_HAS_X11)

namespace {
bool xErrorSeen = false;
int noteXError(Display* /*display*/, XErrorEvent* /*event*/) {
  xErrorSeen = true;
  return 0;
}
}  // namespace

bool readShownWindow(SDL_Window* window, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return false;
  // Everything the game sent (the last frame's copy or swap) is on the screen before it is read.
  XSync(display, False);
  XWindowAttributes a{};
  if (XGetWindowAttributes(display, xWindow, &a) == 0 || a.map_state != IsViewable) return false;
  // Only a window wholly on the screen can be read (parts beyond its edges have no pixels).
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, xWindow, a.root, 0, 0, &rootX, &rootY, &child);
  if (rootX < 0 || rootY < 0 || rootX + a.width > WidthOfScreen(a.screen) || rootY + a.height > HeightOfScreen(a.screen))
    return false;
  xErrorSeen = false;
  XErrorHandler previous = XSetErrorHandler(noteXError);
  XImage* image = XGetImage(display, xWindow, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (image == nullptr || xErrorSeen) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  // A channel's mask says where its bits lie in the pixel; shifted down to 8 bits.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    if (mask == 0) return std::uint8_t{0};
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(value * 255UL / top);
  };
  width = a.width;
  height = a.height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgba[i++] = channel(p, image->red_mask);
      rgba[i++] = channel(p, image->green_mask);
      rgba[i++] = channel(p, image->blue_mask);
      rgba[i++] = 255;
    }
  }
  XDestroyImage(image);
  return true;
}

#else

bool readShownWindow(SDL_Window* /*window*/, std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
  return false;
}

#endif

}  // namespace engine::sdl
