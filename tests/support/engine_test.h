#pragma once
// A fresh engine for each test: no scenes, no routines, clocks at zero, an empty scene build list
// (loadSceneText adds its scenes), a temporary data directory, a seeded random source and every
// log line captured. Tests of the game's code use GameTest (support/game_test.h).
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a scene from JSON text as the active scene (named `name`, build index from the list).
  // Fails the test on load errors.
  engine::Scene& loadSceneText(std::string_view json, const std::string& name = "Test");
  // Makes SceneManager load the named scenes from these texts instead of assets/scenes (a name
  // not on the build list joins it at the end).
  void setSceneText(const std::string& name, std::string json);
  // Runs frames of 1/60 s.
  static void frames(int count, float dt = 1.0F / 60.0F) { engine::Engine::run(count, dt); }
  // Runs frames until `seconds` of unscaled time have passed.
  static void seconds(float s, float dt = 1.0F / 60.0F);
  [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }

  engine::log::Capture log;

 private:
  std::filesystem::path dataDir_;
};

// Replaces the active scene at once with a scene of the build list, as the program's start-up does;
// false (logged) when it cannot be loaded. Game code has no such door: it loads through SceneManager.
bool loadSceneNow(const std::string& name);

// A temporary directory removed at the end of its scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
