// The game in a real window under Xvfb: each scene opens, draws a few frames and writes a
// screenshot whose pixels show a picture (not one flat colour). Needs xvfb-run (scripts/bootstrap
// installs it); without it, or in a build without the window backend, the tests skip and say why.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/serial/scene_loader.h"
#include "game/gameplay/landmark.h"
#include "game/gameplay/zelko_game_controller.h"
#include "support/engine_test.h"

extern char** environ;

namespace {

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// Runs a program with arguments (no shell); returns its exit status, or -1 when it did not run.
int run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::size_t colours = 0;
  double dominantShare = 1.0;
};

Picture look(const std::filesystem::path& png) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
  if (data == nullptr) return p;
  std::map<unsigned, std::size_t> counts;
  const std::size_t n = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned key =
        (static_cast<unsigned>(data[i * 3]) << 16U) | (static_cast<unsigned>(data[i * 3 + 1]) << 8U) | data[i * 3 + 2];
    ++counts[key];
  }
  stbi_image_free(data);
  std::size_t most = 0;
  for (const auto& [k, c] : counts) most = std::max(most, c);
  p.colours = counts.size();
  p.dominantShare = n == 0 ? 1.0 : static_cast<double>(most) / static_cast<double>(n);
  return p;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef DRIVETIME_HAS_SDL
    GTEST_SKIP() << "built without the window backend (SDL2, SDL2_mixer, SDL2_ttf, epoxy)";
#endif
    xvfb_ = findOnPath("xvfb-run");
    if (xvfb_.empty())
      GTEST_SKIP() << "xvfb-run is not installed: window tests need it (scripts/bootstrap installs xvfb)";
  }

  // xvfb-run on a free display, with its authority file in the test's own folder: left to itself
  // it makes a folder of its own and exits 5 whenever removing that folder fails, which hides the
  // game's own exit status (seen once on a busy two-core machine).
  std::vector<std::string> xvfbRun(const std::string& screen) const {
    return {xvfb_, "-a", "-f", (dir_.path() / "Xauthority").string(), "-s", screen};
  }

  // Runs the game in a 1280 x 720 window on a private X server with extra arguments.
  Picture screenshot(const std::vector<std::string>& extra, const std::string& name) {
    const auto file = dir_.path() / (name + ".png");
    std::vector<std::string> argv = xvfbRun("-screen 0 1280x720x24");
    argv.insert(argv.end(), {DRIVETIME_BINARY, "--window", "1280x720", "--data-dir", (dir_.path() / "data").string(),
                             "--screenshot", file.string()});
    argv.insert(argv.end(), extra.begin(), extra.end());
    const int status = run(argv);
    EXPECT_EQ(status, 0) << "the game exited with " << status;
    EXPECT_TRUE(std::filesystem::exists(file)) << "no screenshot written";
    return look(file);
  }

  std::string xvfb_;
  testing_support::TempDir dir_;
};

class WindowRun : public WindowTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// The window and the headless run share one loop, so a screenshot that cannot be written fails
// the run in both.
TEST_F(WindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const auto file = dir_.path() / "no-such-folder" / "shot.png";
  std::vector<std::string> argv = xvfbRun("-screen 0 640x360x24");
  argv.insert(argv.end(), {DRIVETIME_BINARY, "--window", "640x360", "--data-dir", (dir_.path() / "data").string(),
                           "--scene", "MainMenu", "--frames", "3", "--screenshot", file.string()});
  const int status = run(argv);
  EXPECT_EQ(status, 1);
}

TEST_P(WindowRun, DrawsAPictureNotOneColour) {
  const auto& args = GetParam();
  const Picture p = screenshot(args, "shot");
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_GT(p.colours, 200U) << "too few colours for a drawn scene";
  EXPECT_LT(p.dominantShare, 0.85) << "one colour covers most of the frame";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowRun,
                         ::testing::Values(std::vector<std::string>{"--scene", "SplashScreen", "--frames", "10"},
                                           std::vector<std::string>{"--scene", "MainMenu", "--frames", "20"},
                                           std::vector<std::string>{"--scene", "LevelSelection", "--frames", "20"},
                                           std::vector<std::string>{"--scene", "PlayerSelection", "--frames", "20"},
                                           std::vector<std::string>{"--scene", "Gameplay", "--autoplay",
                                                                    "--autoplay-level", "1", "--frames", "300"}),
                         [](const auto& info) {
                           const auto& a = info.param;
                           return a.size() > 4 ? std::string("AutoplayLevel1") : a[1];
                         });

// The level controller's clock (seconds left) in a scene dump.
double levelTimeIn(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  const auto tree = nlohmann::json::parse(in, nullptr, false);
  double left = -1.0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.value("type", "") == "zelko_GameController") left = c.value("LevelTime", -1.0);
    }
    for (const auto& k : o.value("children", nlohmann::json::array())) walk(k);
  };
  if (!tree.is_discarded())
    for (const auto& o : tree.value("objects", nlohmann::json::array())) walk(o);
  return left;
}

// A window run of a given number of frames is on the headless frame time: the level's clock
// after N frames is where a headless run's is, however fast the machine draws (screenshots of a
// state taken at a frame number rely on it).
TEST_F(WindowTest, ARunOfSomeFramesKeepsTheHeadlessGameTime) {
  const std::vector<std::string> level = {"--scene", "Gameplay", "--level", "1", "--frames", "400", "--dump-scene"};
  const auto windowDump = dir_.path() / "window.json";
  std::vector<std::string> extra = level;
  extra.push_back(windowDump.string());
  screenshot(extra, "clock");

  const auto headlessDump = dir_.path() / "headless.json";
  std::vector<std::string> headless = {DRIVETIME_BINARY, "--headless", "--data-dir",
                                       (dir_.path() / "headless").string()};
  headless.insert(headless.end(), level.begin(), level.end());
  headless.push_back(headlessDump.string());
  ASSERT_EQ(run(headless), 0);

  const double left = levelTimeIn(headlessDump);
  ASSERT_GT(left, 0.0) << "no level clock in the headless dump";
  EXPECT_EQ(levelTimeIn(windowDump), left);
}

// Every level's start in a window: a drawn picture, and in the level the game kept (read back from
// the scene dump) a prop of every landmark kind that the level's objectives name.
class LevelStart : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelStart, DrawsTheLevelWithTheLandmarksItsObjectivesName) {
  const int level = GetParam();
  const auto dump = dir_.path() / "dump.json";
  const Picture p = screenshot(
      {"--scene", "Gameplay", "--level", std::to_string(level), "--frames", "20", "--dump-scene", dump.string()},
      "level" + std::to_string(level));
  EXPECT_GT(p.colours, 200U) << "too few colours for a drawn level";
  EXPECT_LT(p.dominantShare, 0.85) << "one colour covers most of the frame";

  std::set<std::string> named;
  auto scene = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(scene.ok());
  for (const auto& root : scene.roots) {
    if (const auto* c = root->getComponent<zelko_GameController>()) {
      for (const auto& o : c->Levels.at(static_cast<std::size_t>(level - 1)).Objectives) {
        for (const auto& kind : LandmarkKindsNamedBy(o.Instruction)) named.insert(kind);
      }
    }
  }
  std::ifstream in(dump);
  ASSERT_TRUE(in.good()) << "no scene dump";
  const auto tree = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(tree.is_discarded());
  std::set<std::string> present;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.value("type", "") == "Landmark") present.insert(c.value("kind", ""));
    }
    for (const auto& k : o.value("children", nlohmann::json::array())) walk(k);
  };
  for (const auto& o : tree.value("objects", nlohmann::json::array())) walk(o);
  for (const auto& kind : named) EXPECT_TRUE(present.count(kind) == 1) << "level " << level << " has no " << kind;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStart, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Pixels of two screenshots that differ, or -1 when either cannot be read or their sizes differ.
long long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0, channels = 0;
  unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &channels, 3);
  unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &channels, 3);
  long long differ = -1;
  if (pa != nullptr && pb != nullptr && wa == wb && ha == hb) {
    differ = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(wa) * static_cast<std::size_t>(ha); ++i) {
      if (pa[i * 3] != pb[i * 3] || pa[i * 3 + 1] != pb[i * 3 + 1] || pa[i * 3 + 2] != pb[i * 3 + 2]) ++differ;
    }
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return differ;
}

// A window that keeps its frames draws only where a frame differs from the last one: after many
// such frames (a turning car, a pulsing label, a panel opened and closed) the screen is the same,
// pixel for pixel, as when every frame is drawn whole. Both the frame as drawn (the back buffer)
// and what reached the screen (read back from the X server: a partial frame is presented by
// copying only what changed) are compared.
class PartialFrames : public WindowTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(PartialFrames, AreTheWholeFramesPixelForPixel) {
  std::vector<std::string> args = GetParam();
  const auto script = dir_.path() / "actions.script";
  {
    std::ofstream out(script);
    for (const std::string& a : args)
      if (a.find(" click ") != std::string::npos) out << a << "\n";
  }
  std::erase_if(args, [](const std::string& a) { return a.find(" click ") != std::string::npos; });
  args.insert(args.end(), {"--script", script.string()});
  // At the fixed high quality: the governor would pick the 3D view's size by how fast the machine
  // drew, and the two runs must draw the same pictures.
  std::filesystem::create_directories(dir_.path() / "data");
  std::ofstream(dir_.path() / "data" / "preferences.json") << R"({"Quality": 1})";
#ifdef DRIVETIME_HAS_X11
  const auto shown = [&](const std::string& name) {
    return std::vector<std::string>{"--shown-screenshot", (dir_.path() / (name + "-shown.png")).string()};
  };
#else
  const auto shown = [](const std::string&) { return std::vector<std::string>{}; };
#endif
  std::vector<std::string> partial = args;
  std::ranges::copy(shown("partial"), std::back_inserter(partial));
  screenshot(partial, "partial");
  std::vector<std::string> whole = args;
  whole.push_back("--whole-frames");
  std::ranges::copy(shown("whole"), std::back_inserter(whole));
  screenshot(whole, "whole");
  EXPECT_EQ(differingPixels(dir_.path() / "partial.png", dir_.path() / "whole.png"), 0) << "as drawn";
#ifdef DRIVETIME_HAS_X11
  EXPECT_EQ(differingPixels(dir_.path() / "partial-shown.png", dir_.path() / "whole-shown.png"), 0) << "as shown";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PartialFrames,
    ::testing::Values(std::vector<std::string>{"--scene", "MainMenu", "--frames", "90"},
                      std::vector<std::string>{"--scene", "MainMenu", "--frames", "150", "40 click SettingsButton",
                                               "80 click CloseSettingsButton"},
                      std::vector<std::string>{"--scene", "PlayerSelection", "--frames", "90"},
                      std::vector<std::string>{"--scene", "Gameplay", "--level", "1", "--frames", "120"}),
    [](const auto& info) {
      const auto& a = info.param;
      return a[1] + (a.size() > 4 && a[4].find(" click ") != std::string::npos ? std::string("WithAPanel") : "");
    });

}  // namespace
