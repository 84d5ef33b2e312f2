// drivetime_soak: the game played headless for a long time in one process, to find what only shows
// over hours: memory that grows, files that pile up in the data directory, errors that creep into
// the log.
//
// One round plays every level on every car (buying each locked car with coins first), and between
// the levels it does what players do in the menus: spins the reward wheel (the free spin and the
// extra spin), claims the daily reward, toggles the sound, visits the town and, at the end of the
// round, resets the progress. Everything goes through the same handlers and buttons a player uses;
// the reward clock is moved a day on per round so that the spins come round again.
//
//   drivetime_soak [--seconds S] [--rounds R] [--data-dir DIR] [--report FILE] [--max-growth-mib M]
//                  [--cars N] [--levels N]
//
// It stops after S seconds of wall time or R rounds (whichever comes first; a round under way is
// finished), then checks: resident memory after the warm-up grew by no more than M MiB, every file
// left in the data directory is one of the game's own, and the log holds no error a player could
// not have caused. Exit status 0 when all hold, 1 otherwise, 2 on bad arguments.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "engine/app/application.h"
#include "engine/app/data_dir_lock.h"
#include "engine/app/game_loop.h"
#include "engine/app/preferences.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/detail/scene_access.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_module.h"
#include "engine/serial/scene_loader.h"
#include "engine/ui/invoke_button.h"
#include "game/autoplay/autoplay.h"
#include "game/gameplay/city_controller.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/menus/scenes.h"
#include "game/menus/zelko_level_selection.h"
#include "game/menus/zelko_main_menu.h"
#include "game/menus/zelko_player_selection.h"
#include "game/progress/progress.h"
#include "game/progress/zelko_save_load.h"
#include "game/services/vexa_ads.h"
#include "game/setup/game_setup.h"
#include "sdk/ads/mediation_manager.h"
#include "sdk/ads/settings.h"
#include "sdk/rewards/clock.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  double seconds = 60;
  long long rounds = -1;
  std::string dataDir;
  std::string report;
  double maxGrowthMiB = 8;
  // Fewer cars or levels a round than the game has (the suite's short run).
  std::int32_t cars = 0;
  std::int32_t levels = 0;
};

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

template <class T>
T* find() {
  return engine::GameObject::findObjectOfType<T>();
}

bool click(std::string_view name) {
  return engine::invokeButton(name) == engine::ButtonPress::Clicked;
}

int activeScene() {
  return engine::SceneManager::activeScene().buildIndex();
}

// The menu chores between two levels, one per level in turn.
enum class Chore { Spin, Sound, Town, None };

// Drives the game: a small state machine stepped before every frame.
class Soak {
 public:
  explicit Soak(const Options& o) : options_(o) {}

  void step() {
    ++frames_;
    if (frames_ % 30 == 0) peakInUse_ = std::max(peakInUse_, ::mallinfo2().uordblks);
    ++waited_;
    if (engine::SceneManager::pendingLoad()) return;
    if (VexaAds::_manager && VexaAds::_manager->isShowing()) return;
    switch (phase_) {
      case Phase::ToMenu: toMenu(); break;
      case Phase::Chore: chore(); break;
      case Phase::Buy: buy(); break;
      case Phase::Play: play(); break;
      case Phase::Reset: reset(); break;
    }
  }

  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] long long rounds() const { return round_; }
  [[nodiscard]] long long frames() const { return frames_; }
  [[nodiscard]] const std::map<std::string, long long>& counts() const { return counts_; }
  // Resident memory at the end of each round.
  [[nodiscard]] const std::vector<long>& roundKiB() const { return roundKiB_; }

  void stopAfterThisRound() { stopping_ = true; }

 private:
  enum class Phase { ToMenu, Chore, Buy, Play, Reset };

  void go(Phase p) {
    phase_ = p;
    waited_ = 0;
    step_ = 0;
  }
  void count(const std::string& what) { ++counts_[what]; }

  // Back to the main menu from wherever the last step left the game.
  void toMenu() {
    const int scene = activeScene();
    if (scene == static_cast<int>(Scenes::MainMenu)) {
      if (waited_ < 30) return;
      go(next_);
      return;
    }
    if (waited_ < 20 || waited_ % 120 != 20) return;  // one request, then patience
    if (auto* c = find<zelko_GameController>()) {
      c->invoke("MainMenu");
    } else if (auto* city = find<CityController>()) {
      city->MainMenu();
    } else if (!click("BackButton")) {
      engine::SceneManager::loadScene("MainMenu");
    }
  }

  // The menu chore of this level, then on to the level.
  void chore() {
    const auto kind = static_cast<Chore>(choreIndex_ % 4);
    switch (kind) {
      case Chore::Spin: spin(); return;
      case Chore::Sound: sound(); return;
      case Chore::Town: town(); return;
      case Chore::None: break;
    }
    ++choreIndex_;
    go(Phase::Buy);
  }

  void spin() {
    // The reward panel: the free spin (its countdown moved on a day), the daily reward, the extra
    // spin offer with its video, then close.
    const int at = step_;
    if (at == 0 && waited_ > 10) {
      sdk::rewards::Clock::advance(24 * 3600 + 60);
      if (click("RewardButton")) count("reward panel opened");
      ++step_;
    } else if (at == 1 && waited_ > 40) {
      if (click("SpinButton")) count("free spins");
      ++step_;
    } else if (at == 2 && waited_ > 400) {
      if (click("ExtraSpinButton")) count("extra spin offers");
      ++step_;
    } else if (at == 3 && waited_ > 440) {
      if (click("WatchButton")) count("extra spin videos");
      ++step_;
    } else if (at == 4 && waited_ > 1200) {
      click("NoThanksButton");
      click("CloseButton");
      ++step_;
    } else if (at == 5 && waited_ > 1230) {
      ++choreIndex_;
      go(Phase::Buy);
    }
  }

  void sound() {
    if (step_ == 0 && waited_ > 10) {
      click("SettingsButton");
      ++step_;
    } else if (step_ == 1 && waited_ > 30) {
      if (click("SoundOffButton")) count("sound toggles");
      ++step_;
    } else if (step_ == 2 && waited_ > 50) {
      click("SoundOnButton");
      click("CloseSettingsButton");
      ++choreIndex_;
      go(Phase::Buy);
    }
  }

  void town() {
    if (step_ == 0 && waited_ > 10) {
      if (click("CityButton")) count("town visits");
      ++step_;
    } else if (step_ == 1 && activeScene() == engine::SceneManager::buildIndexOf("City") && waited_ > 600) {
      ++choreIndex_;
      next_ = Phase::Buy;
      go(Phase::ToMenu);
    }
  }

  // The car of this level bought when it is not owned yet: coins as a reward would pay them, then
  // the buy button in the car selection.
  void buy() {
    if (Progress::ownsCar(car_)) {
      go(Phase::Play);
      return;
    }
    if (step_ == 0 && waited_ > 10) {
      click("PlayButton");
      ++step_;
    } else if (step_ == 1) {
      if (activeScene() == static_cast<int>(Scenes::LevelSelection) && waited_ > 40) {
        if (auto* s = find<zelko_LevelSelection>()) s->invoke("PlayLevel", engine::MethodArg{1});
        ++step_;
      }
    } else if (step_ == 2) {
      auto* s = find<zelko_PlayerSelection>();
      if (s == nullptr || activeScene() != static_cast<int>(Scenes::PlayerSelection) || waited_ < 60) return;
      if (!Progress::record().FirstTime && static_cast<std::size_t>(car_) < s->Players.size()) {
        Progress::addCoins(s->Players[static_cast<std::size_t>(car_)].CoinsRequired);
        s->checkCoins();
        for (std::size_t i = 0; s->shownCar() != car_ && i <= s->Players.size(); ++i) s->invoke("Next");
        // The buy button asks first; the confirmation buys.
        if (click("BuyButton") && click("ConfirmBuyButton")) count("cars bought");
      }
      if (!Progress::ownsCar(car_)) {
        engine::log::error("soak: car {} could not be bought", car_);
        ++car_;  // go on with the next car rather than stand still
      }
      next_ = Phase::Play;
      go(Phase::ToMenu);
    }
  }

  void play() {
    if (!autoplay_) {
      autoplay_.emplace(Autoplay::Options{level_, car_});
      count("levels started");
    }
    autoplay_->step();
    if (!autoplay_->finished()) return;
    counts_["levels won"] += autoplay_->levelsWon();
    counts_["levels lost"] += autoplay_->levelsLost();
    autoplay_.reset();
    // Next level; after the last, the next car; after the last car, the round ends with a reset.
    if (++level_ > levels()) {
      level_ = 1;
      ++car_;
    }
    next_ = car_ >= cars() ? Phase::Reset : Phase::Chore;
    go(Phase::ToMenu);
  }

  void reset() {
    if (step_ == 0 && waited_ > 10) {
      click("SettingsButton");
      ++step_;
    } else if (step_ == 1 && waited_ > 30) {
      click("ResetButton");
      ++step_;
    } else if (step_ == 2 && waited_ > 50) {
      if (click("ConfirmResetButton")) count("progress resets");
      if (Progress::coins() != 0 || Progress::level() != 1) engine::log::error("soak: the reset left progress behind");
      click("CloseSettingsButton");
      ++round_;
      roundKiB_.push_back(residentKiB());
      const struct mallinfo2 heap = ::mallinfo2();
      std::fprintf(
          stderr,
          "soak: round %lld done, %lld frames, resident %ld KiB, heap in use %zu KiB (peak %zu KiB) of %zu KiB\n",
          round_, frames_, roundKiB_.back(), heap.uordblks / 1024, peakInUse_ / 1024,
          (heap.arena + heap.hblkhd) / 1024);
      peakInUse_ = 0;
      car_ = 0;
      level_ = 1;
      if (stopping_ || (options_.rounds > 0 && round_ >= options_.rounds)) {
        done_ = true;
        return;
      }
      go(Phase::Chore);
    }
  }

  [[nodiscard]] std::int32_t levels() const { return levels_; }
  [[nodiscard]] std::int32_t cars() const { return cars_; }

 public:
  // The number of cars and of playable levels, from the scene files.
  bool readCatalogue() {
    auto selection = engine::SceneLoader::loadScene("PlayerSelection");
    auto gameplay = engine::SceneLoader::loadScene("Gameplay");
    for (const auto& root : selection.roots) {
      root->walk(true, [&](const engine::GameObject& g) {
        if (const auto* s = g.getComponent<zelko_PlayerSelection>())
          cars_ = static_cast<std::int32_t>(s->Players.size());
      });
    }
    for (const auto& root : gameplay.roots) {
      root->walk(true, [&](const engine::GameObject& g) {
        if (const auto* c = g.getComponent<zelko_GameController>()) levels_ = c->PlayableLevels;
      });
    }
    if (options_.cars > 0) cars_ = std::min(cars_, options_.cars);
    if (options_.levels > 0) levels_ = std::min(levels_, options_.levels);
    std::fprintf(stderr, "soak: %d cars, %d levels a round\n", cars_, levels_);
    return cars_ > 0 && levels_ > 0;
  }

 private:
  std::int32_t cars_ = 0;
  std::int32_t levels_ = 0;
  Options options_;
  Phase phase_ = Phase::ToMenu;
  Phase next_ = Phase::Chore;
  std::optional<Autoplay> autoplay_;
  long long frames_ = 0;
  std::size_t peakInUse_ = 0;
  long long waited_ = 0;
  int step_ = 0;
  long long choreIndex_ = 0;
  std::int32_t car_ = 0;
  std::int32_t level_ = 1;
  long long round_ = 0;
  bool stopping_ = false;
  bool done_ = false;
  std::map<std::string, long long> counts_;
  std::vector<long> roundKiB_;
};

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i += 2) {
    const std::string_view a = argv[i];
    if (i + 1 >= argc) return false;
    const std::string v = argv[i + 1];
    if (a == "--seconds")
      o.seconds = std::atof(v.c_str());
    else if (a == "--rounds")
      o.rounds = std::atoll(v.c_str());
    else if (a == "--data-dir")
      o.dataDir = v;
    else if (a == "--report")
      o.report = v;
    else if (a == "--max-growth-mib")
      o.maxGrowthMiB = std::atof(v.c_str());
    else if (a == "--cars")
      o.cars = std::atoi(v.c_str());
    else if (a == "--levels")
      o.levels = std::atoi(v.c_str());
    else
      return false;
  }
  return o.seconds > 0;
}

// Errors that the player's world can cause (an ad network without a fill) rather than the game.
bool playerCausable(const std::string& line) {
  static const std::regex allowed(
      R"(No ad is loaded for this format yet.*|No interstitial now: held back by frequency capping.*|.*ad failed to (load|show).*)",
      std::regex::icase);
  return std::regex_match(line, allowed);
}

bool ownFile(const std::string& name) {
  static const std::regex own(R"((progress|preferences|records)\.json(\.bak)?|drivetime\.lock)");
  return std::regex_match(name, own);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: drivetime_soak [--seconds S] [--rounds R] [--data-dir DIR] [--report FILE] "
                 "[--max-growth-mib M] [--cars N] [--levels N]\n");
    return 2;
  }
  std::string scratch;
  if (o.dataDir.empty()) {
    std::string templ = (fs::temp_directory_path() / "drivetime-soak-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) return 1;
    scratch = templ;
    o.dataDir = scratch;
  }
  engine::log::Capture log;
  // The game's own lines would drown the soak's report: they are kept in memory and checked.
  engine::log::configure({}, false);
  const fs::path dir = fs::absolute(o.dataDir);
  fs::create_directories(dir);
  engine::Application::setPersistentDataPath(dir);
  if (engine::DataDirLock::acquire(dir) != engine::DataDirLock::Result::Acquired) {
    std::fprintf(stderr, "soak: cannot take the data directory %s\n", dir.c_str());
    return 1;
  }
  engine::Preferences::open(dir / engine::Preferences::kFileName);
  engine::Random::seed(7);
  sdk::ads::Settings::setSeed(7);
  sdk::rewards::Clock::set(1'900'000'000);
  engine::SceneLoader::install();
  installGame();
  engine::RenderModule::install();
  if (!engine::detail::SceneAccess::loadNow("SplashScreen")) {
    for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }

  Soak soak(o);
  if (!soak.readCatalogue()) return 1;

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  std::vector<std::pair<double, long>> samples;
  double nextSample = 0;
  // The capture keeps every line it sees: its errors are tallied and it is emptied every few
  // seconds of play, or it alone would grow without bound.
  std::map<std::string, long long> errors;
  std::map<std::string, long long> causable;
  const auto drainLog = [&] {
    for (const std::string& line : log.texts(engine::log::Level::Error))
      ++(playerCausable(line) ? causable : errors)[line];
    log.clear();
  };
  engine::HeadlessBackend backend;
  engine::RunOptions run;
  run.driven = true;
  run.beforeFrame = [&](long long frame) {
    if (frame % 600 == 0) drainLog();
    soak.step();
    if (elapsed() >= nextSample) {
      samples.emplace_back(elapsed(), residentKiB());
      nextSample += 1.0;
    }
    if (elapsed() >= o.seconds) soak.stopAfterThisRound();
  };
  run.finished = [&] { return soak.done(); };
  const int loopCode = engine::runGame(backend, std::move(run));
  drainLog();

  // ---- the checks -------------------------------------------------------------------------------
  bool ok = loopCode == 0;
  const std::vector<long>& rounds = soak.roundKiB();
  // Warm-up: the first round fills every cache (scenes, prefabs, clips, render lists) once.
  long warm = rounds.size() >= 2 ? rounds[1] : (rounds.empty() ? 0 : rounds[0]);
  long peakAfter = warm;
  for (std::size_t i = 1; i < rounds.size(); ++i) peakAfter = std::max(peakAfter, rounds[i]);
  const double growthMiB = static_cast<double>(rounds.empty() ? 0 : rounds.back() - warm) / 1024.0;
  const double peakGrowthMiB = static_cast<double>(peakAfter - warm) / 1024.0;
  if (rounds.size() >= 3 && growthMiB > o.maxGrowthMiB) ok = false;
  if (rounds.empty()) ok = false;

  std::vector<std::string> stray;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!ownFile(name)) stray.push_back(name);
  }
  if (!stray.empty()) ok = false;

  if (!errors.empty()) ok = false;

  std::string out;
  out += fmt::format("soak: {:.0f} s, {} rounds, {} frames ({:.0f} frames/s)\n", elapsed(), soak.rounds(),
                     soak.frames(), static_cast<double>(soak.frames()) / std::max(1.0, elapsed()));
  for (const auto& [what, n] : soak.counts()) out += fmt::format("soak: {} {}\n", n, what);
  out += fmt::format(
      "soak: resident after round 1 {} KiB, at the end {} KiB: growth {:.2f} MiB (peak {:.2f} MiB; "
      "bound {:.1f} MiB)\n",
      warm, rounds.empty() ? 0 : rounds.back(), growthMiB, peakGrowthMiB, o.maxGrowthMiB);
  out += "soak: resident KiB per round:";
  for (const long kib : rounds) out += fmt::format(" {}", kib);
  out += "\n";
  out += fmt::format("soak: files in the data directory: {} stray\n", stray.size());
  for (const auto& s : stray) out += fmt::format("soak:   stray file {}\n", s);
  for (const auto& [line, n] : causable)
    out += fmt::format("soak: {} x error a player's world can cause: {}\n", n, line);
  for (const auto& [line, n] : errors) out += fmt::format("soak: {} x ERROR: {}\n", n, line);
  out += ok ? "soak: ok\n" : "soak: FAILED\n";
  std::fputs(out.c_str(), stdout);
  if (!o.report.empty()) {
    std::ofstream report(o.report);
    report << out << "samples (seconds, resident KiB):\n";
    for (const auto& [t, kib] : samples) report << fmt::format("{:.0f} {}\n", t, kib);
  }

  engine::Engine::reset();
  engine::Preferences::close();
  engine::DataDirLock::release();
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  return ok ? 0 : 1;
}
