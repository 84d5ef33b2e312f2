// drivetime: the game. A window where a display can be opened, headless otherwise or when asked.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/data_dir_lock.h"
#include "engine/app/game_loop.h"
#include "engine/app/input.h"
#include "engine/app/preferences.h"
#include "engine/app/script.h"
#include "engine/audio/volume_settings.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/assets.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_module.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/invoke_button.h"
#include "game/autoplay/autoplay.h"
#include "game/gameplay/landmark.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "game/setup/game_setup.h"
#include "sdk/ads/settings.h"
#ifdef DRIVETIME_HAS_SDL
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sound_only_backend.h"
#endif
#ifdef DRIVETIME_WEB_PAGE
#include <emscripten.h>

#include "engine/backend/web/web_page.h"
#endif

namespace {

struct Options {
  bool headless = false;
  bool sound = false;
  long long frames = -1;
  // Numbers arrive as text and are checked whole (parseNumber): a value out of range or empty is
  // refused, never clamped or read as 0.
  std::string framesText;
  std::string seedText;
  std::string autoplayLevelText;
  std::string autoplayCarText;
  std::string scene = "SplashScreen";
  std::string dataDir;
  std::uint64_t seed = 1;
  bool autoplay = false;
  int autoplayLevel = 0;
  int autoplayCar = 0;
  std::string screenshot;
  std::string shownScreenshot;
  std::string window = "1280x720";
  bool fullscreen = false;
  bool wholeFrames = false;
  std::string logFile;
  bool checkScenes = false;
  std::string assets;
  std::string script;
  std::string dumpScene;
  std::string levelText;
  std::string carText;
  int level = 0;
  int car = -1;
};

// Reads a whole decimal number within [lo, hi] from an option's text; otherwise says why on standard
// error and returns false.
template <class T>
bool parseNumber(const char* option, const std::string& text, T lo, T hi, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    std::cerr << option << ": \"" << text << "\" is not a whole number from " << lo << " to " << hi << "\n";
    return false;
  }
  out = value;
  return true;
}

// The numeric options that were given, each within its range. False (with the message written) on
// the first that is not.
bool parseNumbers(const CLI::App& cli, Options& o) {
  const auto given = [&](const char* name) { return cli.get_option(name)->count() > 0; };
  constexpr int kIntMax = std::numeric_limits<int>::max();
  return (!given("--frames") ||
          parseNumber("--frames", o.framesText, 0LL, std::numeric_limits<long long>::max(), o.frames)) &&
         (!given("--seed") ||
          parseNumber("--seed", o.seedText, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), o.seed)) &&
         (!given("--autoplay-level") ||
          parseNumber("--autoplay-level", o.autoplayLevelText, 0, kIntMax, o.autoplayLevel)) &&
         (!given("--autoplay-car") || parseNumber("--autoplay-car", o.autoplayCarText, 0, kIntMax, o.autoplayCar)) &&
         (!given("--level") || parseNumber("--level", o.levelText, 1, kIntMax, o.level)) &&
         (!given("--car") || parseNumber("--car", o.carText, 0, kIntMax, o.car));
}

// "WxH", each side a whole number from 64 to 16384.
bool parseWindow(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  const bool ok = x != std::string::npos && parseNumber("--window", text.substr(0, x), 64, 16384, width) &&
                  parseNumber("--window", text.substr(x + 1), 64, 16384, height);
  if (!ok) std::cerr << "--window: expected WxH, such as 1280x720\n";
  return ok;
}

// What --check-scenes asks before it validates the files: an assets folder, and in it a file for
// every scene of the scene list (an empty or missing folder is not "all valid"). Prefabs that a
// scene needs are checked as the scene loads.
std::vector<std::string> requiredScenesMissing(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return {root.string() + ": no assets folder there"};
  std::vector<std::string> errors;
  for (const std::string& name : engine::SceneManager::buildList()) {
    const std::filesystem::path file = root / "scenes" / (name + ".json");
    if (!std::filesystem::is_regular_file(file, ec))
      errors.push_back("scenes/" + name + ".json: missing (scene \"" + name + "\" is in the scene list)");
  }
  return errors;
}

// What a run holds from its set-up to its end. In a browser page it outlives main(), which hands
// the frames to the page's animation callback and returns at once.
struct Session {
  Options o;
  std::optional<engine::Script> script;
  std::optional<Autoplay> autoplay;
  std::unique_ptr<engine::Backend> backend;
  std::unique_ptr<engine::GameLoop> loop;
};

bool clickButton(engine::GameObject& object) {
  return engine::invokeButton(object) == engine::ButtonPress::Clicked;
}

bool writeDump(const std::string& file) {
  const std::string text = engine::SceneLoader::dumpScene(engine::SceneManager::activeScene()).dump(2) + "\n";
  std::string error;
  if (!engine::writeFileAtomic(file, text, &error)) {
    engine::log::error("Could not write the scene dump {}: {}", file, error);
    return false;
  }
  return true;
}

// A window where a display can be opened, headless otherwise or when asked.
std::unique_ptr<engine::Backend> openBackend(const Options& o, int width, int height) {
#ifdef DRIVETIME_HAS_SDL
  if (!o.headless && engine::sdl::displayAvailable()) {
    engine::sdl::WindowOptions w;
    w.width = width;
    w.height = height;
    w.fullscreen = o.fullscreen;
    // A fullscreen window may be flipped rather than copied to the screen, which would hand back
    // an older buffer than the probe at the start saw.
    w.partialFrames = !o.wholeFrames && !o.fullscreen;
    // A run that counts in frames (the game playing itself, a script's timed actions, a run of
    // --frames frames) runs on the headless frame time in a window too: frame N is then the same
    // moment of the game on a fast machine and on a loaded one, and a windowed run repeats the
    // headless one frame for frame.
    if (o.autoplay || !o.script.empty() || o.frames >= 0) w.fixedFrameTime = 1.0F / 60.0F;
    auto window = std::make_unique<engine::sdl::SdlBackend>(w);
    if (window->open()) return window;
    engine::log::warning("No window could be opened; running headless");
  } else if (!o.headless) {
    engine::log::info("No display to open a window on; running headless");
  }
  if (o.sound) {
    auto sound = std::make_unique<engine::sdl::SoundOnlyBackend>();
    if (sound->open()) return sound;
    engine::log::warning("No sound device; running headless and silent");
  }
#else
  (void)width;
  (void)height;
  if (!o.headless) engine::log::info("Built without a window backend; running headless");
  if (o.sound) engine::log::warning("Built without a sound backend; running headless and silent");
#endif
  return std::make_unique<engine::HeadlessBackend>();
}

// Chooses the data directory and takes it for this run. Nothing in it is read or written before
// the lock is held; without an absolute directory, or with another copy running on it, the game
// stops (exit status 1) before touching anything.
int claimDataDirectory(const std::string& option) {
  std::error_code ec;
  // An explicit --data-dir is taken from where the game was started, as any path on a command line.
  const std::filesystem::path dir =
      option.empty() ? engine::Application::defaultDataPath() : std::filesystem::absolute(option, ec);
  if (dir.empty() || !dir.is_absolute()) {
    std::cerr << "No data directory: neither XDG_DATA_HOME nor HOME is an absolute path and the user has no home "
                 "directory; give one with --data-dir\n";
    return 1;
  }
  engine::Application::setPersistentDataPath(dir);
  std::filesystem::create_directories(dir, ec);
  std::string error;
  switch (engine::DataDirLock::acquire(dir, &error)) {
    case engine::DataDirLock::Result::Acquired: return 0;
    case engine::DataDirLock::Result::Taken:
      std::cerr << "Drive Time is already running with the data directory " << dir.string()
                << "; close that copy first (nothing was changed)\n";
      return 1;
    case engine::DataDirLock::Result::Failed:
      // A directory the game cannot lock is one it cannot save to either; play on, as with any
      // failed save, but leave its files alone.
      engine::log::warning(
          "Could not take the data directory for this run ({}); another copy of the game could "
          "overwrite this one's progress",
          error);
      return 0;
  }
  return 0;
}

// The end of every run, after its last frame: returns the exit code.
int endRun(Session& s, int result) {
  s.loop.reset();
  if (!s.o.shownScreenshot.empty()) {
    bool written = false;
#ifdef DRIVETIME_HAS_SDL
    if (auto* window = dynamic_cast<engine::sdl::SdlBackend*>(s.backend.get())) written = window->screenshotShown(s.o.shownScreenshot);
#endif
    if (!written) {
      engine::log::error("Could not write {}: what a window shows can be read from an X11 window only",
                         s.o.shownScreenshot);
      result = 1;
    }
  }
  s.backend.reset();
  if (s.autoplay) {
    engine::log::info("autoplay: {} levels won", s.autoplay->levelsWon());
    if (s.autoplay->stuck() && result == 0) result = 1;
  }
  if (!s.o.dumpScene.empty() && !writeDump(s.o.dumpScene)) result = 1;
  engine::Engine::reset();
  return result;
}

#ifdef DRIVETIME_WEB_PAGE
// One frame of the page's animation callback.
void stepPage(void* data) {
  auto* s = static_cast<Session*>(data);
  const double start = emscripten_get_now();
  const bool more = s->loop->step();
  engine::web::recordStep(emscripten_get_now() - start);
  if (more) return;
  const int code = s->loop->finish();
  emscripten_cancel_main_loop();
  engine::log::info("The game has ended (exit code {})", endRun(*s, code));
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef DRIVETIME_WEB_PAGE
  engine::web::preparePage();
  // The page's session lives as long as the page: main() returns to the browser after its set-up.
  auto* session = new Session();  // NOLINT(cppcoreguidelines-owning-memory)
#else
  auto owned = std::make_unique<Session>();
  Session* session = owned.get();
#endif
  Options& o = session->o;
  CLI::App cli{"Drive Time: drive through every finish point before the time runs out."};
  cli.add_flag("--headless", o.headless, "Run without a window, on an exact frame time");
  cli.add_flag("--sound", o.sound,
               "Without a window, still open the sound device; frames then follow its clock (SDL_AUDIODRIVER=disk "
               "records to a file)");
  cli.add_option(
      "--frames", o.framesText,
      "Stop after this many frames, each 1/60 s of game time in a window too (without it, a headless run that no "
      "script or autoplay drives stops after 600)");
  cli.add_option("--scene", o.scene, "Start in this scene instead of the splash screen");
  cli.add_option("--data-dir", o.dataDir, "The persistent data directory (default $XDG_DATA_HOME/drivetime)");
  cli.add_option("--seed", o.seedText, "Seed of the random source");
  cli.add_flag("--autoplay", o.autoplay, "The game plays itself");
  cli.add_option("--autoplay-level", o.autoplayLevelText,
                 "The level the autoplay plays (default: on from the highest open)");
  cli.add_option("--autoplay-car", o.autoplayCarText, "The car index the autoplay picks");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file");
  cli.add_option("--shown-screenshot", o.shownScreenshot,
                 "Write what the window shows after the last frame, read back from the X server, as a PNG file");
  cli.add_option("--window", o.window, "Window size WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
  cli.add_flag("--whole-frames", o.wholeFrames, "Draw every frame whole, not only what changed since the last one");
  cli.add_option("--log-file", o.logFile, "Also write the log to this file");
  cli.add_flag("--check-scenes", o.checkScenes, "Validate every scene and prefab and exit");
  cli.add_option("--assets", o.assets, "Another assets folder");
  cli.add_option("--script", o.script, "Timed actions, one a line");
  cli.add_option("--dump-scene", o.dumpScene, "At exit, write the active scene's object tree as JSON");
  cli.add_option("--level", o.levelText, "With --scene Gameplay: the level to play (for screenshots and checks)");
  cli.add_option("--car", o.carText, "With --scene Gameplay: the car index to drive");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0; every bad command line with 2, whatever its kind.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!parseNumbers(cli, o)) return 2;
  if (cli.get_option("--data-dir")->count() > 0 && o.dataDir.empty()) {
    std::cerr << "--data-dir: expected a directory, got nothing\n";
    return 2;
  }

  engine::log::configure(o.logFile);
  if (!o.assets.empty()) engine::Assets::setRoot(o.assets);
  engine::SceneLoader::install();
  installGame();

  if (o.checkScenes) {
    auto errors = requiredScenesMissing(engine::Assets::root());
    if (errors.empty()) errors = engine::SceneLoader::checkAll(engine::Assets::root());
    if (errors.empty()) {
      // Beyond the file format: the gameplay scene must hold what level set-up cannot do without.
      auto gameplay = engine::SceneLoader::loadScene("Gameplay");
      for (const auto& problem : zelko_GameController::CheckScene(gameplay.roots)) {
        errors.push_back("scenes/Gameplay.json: " + problem);
      }
      // An objective that names a landmark must find it beside its finish point.
      for (const auto& problem : LandmarkProblems(gameplay.roots)) errors.push_back("scenes/Gameplay.json: " + problem);
    }
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) return 1;
    std::cout << "scenes: all valid\n";
    return 0;
  }

  int width = 1280;
  int height = 720;
  if (!parseWindow(o.window, width, height)) return 2;
#ifdef DRIVETIME_WEB_PAGE
  // The page fills its window: the canvas's size, not a fixed one.
  engine::web::canvasSize(width, height);
#endif

  std::optional<engine::Script>& script = session->script;
  if (!o.script.empty()) {
    std::string error;
    script = engine::Script::load(o.script, error);
    if (!script) {
      std::cerr << error << "\n";
      return 2;
    }
  }

  if (const int code = claimDataDirectory(o.dataDir); code != 0) return code;
  engine::Preferences::open(engine::Application::persistentDataPath() / engine::Preferences::kFileName);
  engine::VolumeSettings::load();
  engine::QualitySettings::load();
  engine::Random::seed(o.seed);
  // The ad SDK draws its fills from its own generator; the same seed makes a run repeat exactly.
  sdk::ads::Settings::setSeed(o.seed);

  // Post-processing (the camera's motion blur) runs headless too, on the recording device.
  engine::RenderModule::install();

  // The choices the level and car selection would have made, for a gameplay scene started directly.
  if (o.level > 0) GameManager::Instance().CurrentLevel = o.level;
  if (o.car >= 0) GameManager::Instance().CurrentPlayer = o.car;
  if (engine::SceneManager::buildIndexOf(o.scene) < 0) {
    std::cerr << "--scene: no scene named \"" << o.scene << "\"\n";
    return 2;
  }
  if (!engine::detail::SceneAccess::loadNow(o.scene)) return 1;

  std::optional<Autoplay>& autoplay = session->autoplay;
  if (o.autoplay) autoplay.emplace(Autoplay::Options{o.autoplayLevel, o.autoplayCar});

  engine::RunOptions run;
  run.frames = o.frames;
  run.screenshot = o.screenshot;
  run.driven = autoplay.has_value() || script.has_value();
  run.beforeFrame = [session](long long frame) {
    if (session->script) session->script->apply(frame, clickButton);
    if (session->autoplay) session->autoplay->step();
  };
  run.finished = [session] { return session->autoplay && session->autoplay->finished(); };

  session->backend = openBackend(o, width, height);
#ifdef DRIVETIME_WEB_PAGE
  session->loop = std::make_unique<engine::GameLoop>(*session->backend, std::move(run));
  // The browser calls stepPage at its display's rate; main() returns to it.
  emscripten_set_main_loop_arg(stepPage, session, 0, EM_FALSE);
  return 0;
#else
  const int result = engine::runGame(*session->backend, std::move(run));
  return endRun(*session, result);
#endif
}
