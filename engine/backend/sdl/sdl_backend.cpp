#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include "engine/backend/sdl/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/input.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/gl_device.h"
#include "engine/backend/sdl/glx_copy.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/backend/sdl/sdl_audio_backend.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"
#include "engine/render/ui_pointer.h"

namespace engine::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// A paced window that nobody can see (minimised, hidden) still polls its events and runs its
// frames, but ten a second: enough to notice it coming back, little for the battery.
constexpr double kHiddenPeriod = 0.1;

// The pacing period of a window run: 1/60 s, or 0 (timed but not paced).
double pacingPeriod(const WindowOptions& o) {
#ifdef __EMSCRIPTEN__
  // The page's animation frames pace the browser; sleeping would only hold its one thread.
  (void)o;
  return 0.0;
#else
  const bool paced = o.pacing == WindowOptions::Pacing::On ||
                     (o.pacing == WindowOptions::Pacing::Auto && o.fixedFrameTime <= 0.0F);
  return paced ? QualityGovernor::kTargetSeconds : 0.0;
#endif
}

// Debian's fonts-dejavu-core puts the font here; an assets/fonts copy wins when present.
std::string fontPath() {
  const auto bundled = Assets::path("fonts/DejaVuSans.ttf");
  if (std::filesystem::exists(bundled)) return bundled.string();
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Milliseconds since this process started (Linux: from /proc; in a browser, since the page began
// to load), or -1 where that is not known.
double millisecondsSinceProcessStart() {
#if defined(__linux__)
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 22 (start time in clock ticks since boot) follows the command name's closing bracket.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {}
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1.0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) / ticks * 1000.0;
#elif defined(__EMSCRIPTEN__)
  return emscripten_get_now();
#else
  return -1.0;
#endif
}

bool makeContext(SDL_Window*& window, SDL_GLContext& context, const WindowOptions& o, ShaderDialect& dialect) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  struct Attempt {
    int profile;
    int major;
    int minor;
    ShaderDialect dialect;
  };
#ifdef __EMSCRIPTEN__
  // A browser offers WebGL 2, which is OpenGL ES 3.0; asking for 3.3 core would get the same
  // context with the wrong shader dialect.
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ShaderDialect::Gles30}};
#else
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, ShaderDialect::Gl33},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ShaderDialect::Gles30}};
#endif
  for (const Attempt& a : attempts) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (window == nullptr) continue;
    context = SDL_GL_CreateContext(window);
    if (context != nullptr) {
      dialect = a.dialect;
      return true;
    }
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  log::warning("No OpenGL 3.3 or GLES 3.0 context: {}", SDL_GetError());
  return false;
}

}  // namespace

// Everything the window run holds, from open() to the backend's end.
struct SdlBackend::Session {
  Clock::time_point started = Clock::now();
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::shared_ptr<GlDevice> device;
  // Partial frames reach the window as a copy of what changed, where GLX offers that (glx_copy.h).
  std::unique_ptr<GlxCopy> copy;
  // The window showed something else for a while (uncovered, mapped again): its pixels outside
  // the next frame's changes may be gone, so that frame is swapped whole.
  bool exposed = false;
  std::shared_ptr<SdlAudioBackend> audio;
  // The audio device opens after the first frame is up: a slow sound system must not hold the
  // first picture back.
  bool audioTried = false;
  SdlInput input;
  Clock::time_point last = Clock::now();
  FramePacer pacer{0.0};
  double period = 0.0;
  // Minimised or hidden: paced runs slow to kHiddenPeriod and the governor is not fed.
  bool hidden = false;
  bool firstPresented = false;
  int presentsBeforeAudio = 0;
  std::string lastScene;
  std::set<std::string> scenesDrawn;

  ~Session() {
    if (device) {
      UiPointer::reset();
      if (audio) AudioSystem::setBackend(nullptr);
      Graphics::setDevice(nullptr);
      device.reset();
    }
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
};

void tellFocus(bool focused) {
  if (Application::isFocused() == focused) return;
  Application::setFocused(focused);
  for (Component* c : GameObject::findObjectsOfType<Component>()) {
    if (c->isActiveAndEnabled()) c->onApplicationFocus(focused);
  }
}

bool displayAvailable() {
#if defined(__linux__)
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
#else
  return true;
#endif
}

SdlBackend::SdlBackend(WindowOptions options) : options_(std::move(options)) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::open() {
  if (session_) return true;
  auto s = std::make_unique<Session>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    log::warning("No window: {}", SDL_GetError());
    return false;
  }
  s->sdlStarted = true;
  ShaderDialect dialect = ShaderDialect::Gl33;
  if (!makeContext(s->window, s->context, options_, dialect)) return false;
  // Adaptive sync first; plain vsync where it is not offered.
  if (options_.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }

  log::info("OpenGL: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  auto device = std::make_shared<GlDevice>();
  if (!device->init(dialect, fontPath())) {
    log::error("The renderer could not start: its built-in shaders failed");
    return false;
  }
#ifndef __EMSCRIPTEN__
  // In the browser a frame reaches the page only after the frame's callback returns, so a read
  // right after a present always finds it: a probe there proves nothing, and the page's buffer is
  // not kept between frames anyway.
  if (options_.partialFrames) {
    const bool kept = device->probeKeptFrames([&s] { SDL_GL_SwapWindow(s->window); });
    device->setKeepsFrames(kept);
    log::info("The window {} its frames: {}", kept ? "keeps" : "does not keep",
              kept ? "a frame draws only what changed" : "every frame is drawn whole");
    // A swap that waits for the display keeps the frames on its beat, which a copy would lose
    // (and could tear): the copy only stands in for a swap that does not wait anyway.
    if (kept && !options_.fullscreen && SDL_GL_GetSwapInterval() == 0) s->copy = GlxCopy::find(s->window);
    if (s->copy) log::info("A partial frame is presented by copying what changed to the window");
  }
#endif
  s->device = device;
  Graphics::setDevice(device);
  RenderModule::install();
  s->audioTried = !options_.audio;
  Application::setFocused(true);
  s->last = Clock::now();
  s->period = pacingPeriod(options_);
  s->pacer = FramePacer(s->period);
  (void)s->pacer.begins(seconds(s->last));
  session_ = std::move(s);
  return true;
}

bool SdlBackend::pollEvents() {
  Session& s = *session_;
  int winW = 0;
  int winH = 0;
  int drawW = 0;
  int drawH = 0;
  SDL_GetWindowSize(s.window, &winW, &winH);
  SDL_GL_GetDrawableSize(s.window, &drawW, &drawH);
  Screen::setSize(drawW, drawH);
  const glm::vec2 windowSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const glm::vec2 pixelScale(winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0F,
                             winH > 0 ? static_cast<float>(drawH) / static_cast<float>(winH) : 1.0F);

  bool open = true;
  s.input.beginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) {
      open = false;
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          s.hidden = false;
          s.exposed = true;
          tellFocus(true);
          break;
        case SDL_WINDOWEVENT_EXPOSED: s.exposed = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: tellFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          s.hidden = true;
          tellFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: tellFocus(false); break;
        default: break;
      }
    } else {
      s.input.handle(e, windowSize, pixelScale);
    }
  }
  s.input.endFrame();
  return open;
}

float SdlBackend::frameTime() {
  Session& s = *session_;
  const auto now = Clock::now();
  const float dt = std::chrono::duration<float>(now - s.last).count();
  s.last = now;
  // A stall (a dragged window, a breakpoint) must not arrive as one huge step.
  return options_.fixedFrameTime > 0.0F ? options_.fixedFrameTime : std::clamp(dt, 1e-4F, options_.maxFrameTime);
}

void SdlBackend::present() {
  Session& s = *session_;
  // A partial frame copies its changes (none: nothing to present); a whole one swaps.
  const std::optional<PixelRect>& changed = s.device->changedArea();
  if (s.copy && changed && !s.exposed) {
    if (!changed->empty()) s.copy->copy(*changed);
  } else {
    s.exposed = false;
    SDL_GL_SwapWindow(s.window);
  }
  const bool hiddenFrame = s.hidden || s.pacer.period() != s.period;
  s.pacer.setPeriod(s.hidden && s.period > 0.0 ? kHiddenPeriod : s.period);
  const double next = s.pacer.presented(seconds(Clock::now()));
  if (const double wait = next - seconds(Clock::now()); wait > 0.0)
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  const FrameTiming timing = s.pacer.begins(seconds(Clock::now()));
  // The frame as the player got it, and how much of it was work: the governor's measure. A window
  // nobody sees (and the frame it comes back on) measures nothing a player gets.
  if (!hiddenFrame) QualityGovernor::instance().frameTook(timing.interval, timing.busy);
  if (!s.firstPresented) {
    s.firstPresented = true;
    const double sinceRun = std::chrono::duration<double, std::milli>(Clock::now() - s.started).count();
    const double sinceStart = millisecondsSinceProcessStart();
    if (sinceStart >= 0.0)
      log::info("First frame drawn {:.0f} ms after start ({:.0f} ms in the window)", sinceStart, sinceRun);
    else
      log::info("First frame drawn {:.0f} ms after the window run began", sinceRun);
  }
  // When each scene is first on screen (the start-up figures: the menu's first frame is when the
  // player can first act).
  const std::string& scene = SceneManager::activeScene().name();
  if (scene != s.lastScene) {
    s.lastScene = scene;
    if (s.scenesDrawn.insert(scene).second) {
      const double sinceStart = millisecondsSinceProcessStart();
      if (sinceStart >= 0.0) log::info("First frame of {} drawn {:.0f} ms after start", scene, sinceStart);
    }
  }
  // The sound device opens (and the game's sounds are synthesised) once the first frame is on
  // screen: in the browser a frame shows only when its callback has returned, so the second present
  // is the first moment the player already sees a picture.
  if (!s.audioTried && ++s.presentsBeforeAudio >= 2) {
    s.audioTried = true;
    s.audio = std::make_shared<SdlAudioBackend>();
    if (s.audio->open())
      AudioSystem::setBackend(s.audio);
    else
      s.audio.reset();
  }
}

bool SdlBackend::screenshot(const std::filesystem::path& file) {
  if (!session_) return false;
  std::vector<std::uint8_t> pixels;
  int w = 0;
  int h = 0;
  return session_->device->readPixels(pixels, w, h) && writePng(file, pixels, w, h);
}

bool SdlBackend::screenshotShown(const std::filesystem::path& file) {
  if (!session_) return false;
  std::vector<std::uint8_t> pixels;
  int w = 0;
  int h = 0;
  return readShownWindow(session_->window, pixels, w, h) && writePng(file, pixels, w, h);
}

}  // namespace engine::sdl
