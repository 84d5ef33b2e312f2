#pragma once
// A fresh process for each menu test: a new engine, game state and progress record in a
// temporary data directory, sound unpaused, and helpers to read the progress file back.
#include <string>

#include <nlohmann/json.hpp>

#include "support/game_test.h"

namespace menus_test {

class MenuTest : public testing_support::GameTest {
 protected:
  // Runs the first-time initialisation (as the splash screen does) and stores these values.
  static void StartProcess(int coins = 0, int level = 1);
  // The progress file as JSON (null when there is none).
  [[nodiscard]] nlohmann::json progressFile() const;
  // Whether the file's digest is the one a fresh load accepts: loading it into a fresh record
  // keeps its values and logs no mismatch.
  [[nodiscard]] bool progressFileIsValid();
  // A new process on the same data directory: the game state and record are gone.
  static void Restart();
  // A clip the sources of test scenes can play (a source plays only with a clip).
  static void AddClickClip();
};

}  // namespace menus_test
