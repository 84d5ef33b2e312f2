#include "engine/backend/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/application.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

// Defined in web/library_drivetime.js.
extern "C" int drivetime_web_open_url(const char* url);

// Called by web/library_drivetime.js when a commit of the data directory has completed or failed.
extern "C" EMSCRIPTEN_KEEPALIVE void drivetime_storage_report(int ok, const char* text) {
  if (ok != 0) {
    engine::log::info("Saved data stored in the browser's storage");
  } else {
    engine::log::error(
        "The browser did not store the saved data ({}); what was saved since the last stored copy is "
        "lost when the page closes",
        text != nullptr ? text : "no reason given");
  }
}

// What the page's tests and its own script may ask of the running game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drivetime_web_scene() {
  static std::string name;
  name = engine::SceneManager::activeScene().name();
  return name.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE double drivetime_web_frames() {
  return static_cast<double>(engine::Time::frameCount());
}
// 1 while the game's clock holds (a hidden page, a full-screen ad).
extern "C" EMSCRIPTEN_KEEPALIVE int drivetime_web_clock_held() {
  return engine::Time::held() ? 1 : 0;
}
// Opens a link the way the game does (the store page): 1 when the browser took it.
extern "C" EMSCRIPTEN_KEEPALIVE int drivetime_web_open_link(const char* url) {
  return url != nullptr && engine::Application::openUrl(url) ? 1 : 0;
}

namespace {
// The last frames' step times: enough for percentiles over a few seconds.
std::vector<double>& stepTimes() {
  static std::vector<double> times;
  return times;
}
}  // namespace

// The `quantile` (0..1) of the recorded step times in milliseconds, -1 with none; a negative
// quantile forgets them (the start of a measurement).
extern "C" EMSCRIPTEN_KEEPALIVE double drivetime_web_step_ms(double quantile) {
  auto& times = stepTimes();
  if (quantile < 0.0) {
    times.clear();
    return 0.0;
  }
  if (times.empty()) return -1.0;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const auto at = static_cast<std::size_t>(std::clamp(quantile, 0.0, 1.0) * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

namespace engine::web {
namespace {

EM_BOOL onVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*data*/) {
  // A locked phone or another tab: the game holds still as on focus loss, at once rather than at
  // the next frame, which a hidden page may never get.
  sdl::tellFocus(event->hidden == 0);
  return EM_FALSE;
}

}  // namespace

void preparePage() {
  // emscripten starts with a umask of 0777, which would create every saved file with mode 0000:
  // after a reload the game could not read its own progress back.
  ::umask(022);
  Application::setUrlOpener([](const std::vector<std::string>& argv) {
    return !argv.empty() && drivetime_web_open_url(argv.back().c_str()) != 0;
  });
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

void recordStep(double milliseconds) {
  auto& times = stepTimes();
  if (times.size() >= 4096) times.erase(times.begin(), times.begin() + 2048);
  times.push_back(milliseconds);
}

void canvasSize(int& width, int& height) {
  double w = 0.0;
  double h = 0.0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1.0 && h >= 1.0) {
    width = static_cast<int>(std::lround(w));
    height = static_cast<int>(std::lround(h));
  }
}

}  // namespace engine::web
