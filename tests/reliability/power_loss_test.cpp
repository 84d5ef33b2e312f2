// Power loss at every call of a save. A SIGKILL leaves the page cache alone, so the kill tests prove
// the replace protocol but not its fsyncs; here the file layer runs on a simulated disk that loses
// power at a chosen call and keeps only what was durable (file bytes at their fsync, directory
// entries at the directory's fsync, and any in-order prefix of the directory operations after it).
// For every call of each operation and every image the disk may boot into, the next start must find
// the last state saved or the next one, never anything older, never nothing, never a reset. The start
// itself (which may restore from the backup) loses power at every call too, and the start after that
// must still find one of the two.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/serial/file_system.h"
#include "game/progress/progress.h"
#include "game/progress/zelko_save_load.h"
#include "tests/reliability/persist_state.h"
#include "tests/reliability/simulated_disk.h"

namespace {

using reliability::SimulatedDisk;

constexpr const char* kDir = "/power-loss/data";

// What a start on `image` finds: the progress coins and the preference state (-1 when absent), and
// how many calls the start made.
struct Found {
  std::int32_t coins = -1;
  bool defaults = false;
  std::int64_t prefs = -1;
  long steps = 0;
};

Found start(const SimulatedDisk::Image& image) {
  SimulatedDisk disk(kDir, image);
  engine::setFileSystem(&disk);
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  engine::Preferences::open(std::string(kDir) + "/" + engine::Preferences::kFileName);
  Found f;
  const SaveData& r = *SaveData::Instance;
  f.defaults = r.FirstTime && r.Coins == 0 && r.Cars.empty();
  f.coins = r.Coins;
  f.prefs = engine::Preferences::getInt64(reliability::kStateKey, -1);
  f.steps = disk.steps();
  engine::Preferences::close();
  engine::setFileSystem(nullptr);
  return f;
}

// The disk after a clean run of `action` on `image`.
SimulatedDisk::Image run(const SimulatedDisk::Image& image, const std::function<void()>& action) {
  SimulatedDisk disk(kDir, image);
  engine::setFileSystem(&disk);
  action();
  engine::setFileSystem(nullptr);
  return disk.visible();
}

void saveState(std::int32_t k) {
  *SaveData::Instance = reliability::stateRecord(k);
  zelko_SaveLoad::SaveProgress();
}

class PowerLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setPersistentDataPath(kDir);
    engine::Preferences::close();
    SaveData::Instance = std::make_unique<SaveData>();
  }
  void TearDown() override {
    engine::setFileSystem(nullptr);
    engine::Preferences::close();
    SaveData::Instance.reset();
  }

  // Runs `action` on `before` with the power lost at each of its calls in turn; every image that
  // may be booted must satisfy `good` at the next start, and so must the start after a start that
  // itself lost power at any of its calls. Power lost after the action has returned must find
  // `done`: what a save reported done is on the disk. Returns the number of boots checked.
  int everyCut(const SimulatedDisk::Image& before, const std::function<void()>& action,
               const std::function<bool(const Found&)>& good, const std::function<bool(const Found&)>& done,
               const char* what) {
    long steps = 0;
    {
      SimulatedDisk disk(kDir, before);
      engine::setFileSystem(&disk);
      action();
      engine::setFileSystem(nullptr);
      steps = disk.steps();
    }
    EXPECT_GT(steps, 3) << what;
    int boots = 0;
    for (long cut = 0; cut <= steps; ++cut) {
      SimulatedDisk disk(kDir, before);
      disk.cutPowerAt(cut);
      engine::setFileSystem(&disk);
      action();
      engine::setFileSystem(nullptr);
      const bool finished = !disk.lostPower();
      for (const SimulatedDisk::Image& image : disk.bootImages()) {
        const Found first = start(image);
        ++boots;
        EXPECT_TRUE(finished ? done(first) : good(first))
            << what << ": power lost at call " << cut << " of " << steps << ": coins " << first.coins
            << ", preferences " << first.prefs;
        // The start may write (a restore, the defaults): it loses power at each of its calls too.
        for (long again = 0; again < first.steps; ++again) {
          SimulatedDisk second(kDir, image);
          second.cutPowerAt(again);
          engine::setFileSystem(&second);
          SaveData::Instance = std::make_unique<SaveData>();
          zelko_SaveLoad::LoadProgress();
          engine::Preferences::open(std::string(kDir) + "/" + engine::Preferences::kFileName);
          engine::Preferences::close();
          engine::setFileSystem(nullptr);
          for (const SimulatedDisk::Image& next : second.bootImages()) {
            const Found after = start(next);
            ++boots;
            EXPECT_TRUE(finished ? done(after) : good(after))
                << what << ": power lost at call " << cut << ", then at call " << again << " of the next start: coins "
                << after.coins;
          }
        }
      }
    }
    return boots;
  }

  engine::log::Capture log_;
};

TEST_F(PowerLoss, ASaveOfProgressLeavesTheLastStateOrTheNext) {
  // State 5 saved over state 4: the file holds 5, its backup 4. The save of 6 loses power.
  const auto before = run({}, [] {
    saveState(4);
    saveState(5);
  });
  ASSERT_TRUE(before.contains("progress.json.bak"));
  const int boots = everyCut(
      before, [] { saveState(6); }, [](const Found& f) { return f.coins == 5 || f.coins == 6; },
      [](const Found& f) { return f.coins == 6; }, "progress save");
  std::printf("power loss: progress save, %d boots, each state 5 or 6\n", boots);
}

TEST_F(PowerLoss, TheFirstSaveLeavesNothingOrTheSave) {
  const int boots = everyCut(
      {}, [] { saveState(6); }, [](const Found& f) { return f.defaults || f.coins == 6; },
      [](const Found& f) { return f.coins == 6; }, "first save");
  std::printf("power loss: first save, %d boots, each the defaults or state 6\n", boots);
}

TEST_F(PowerLoss, APreferenceSaveLeavesTheLastValuesOrTheNext) {
  const auto before = run({}, [] {
    engine::Preferences::open(std::string(kDir) + "/" + engine::Preferences::kFileName);
    engine::Preferences::setInt(reliability::kStateKey, 1);
    (void)engine::Preferences::save();
    engine::Preferences::setInt(reliability::kStateKey, 2);
    (void)engine::Preferences::save();
    engine::Preferences::close();
  });
  const auto action = [] {
    engine::Preferences::open(std::string(kDir) + "/" + engine::Preferences::kFileName);
    engine::Preferences::setInt(reliability::kStateKey, 3);
    (void)engine::Preferences::save();
    engine::Preferences::close();
  };
  const int boots = everyCut(
      before, action, [](const Found& f) { return f.prefs == 2 || f.prefs == 3; },
      [](const Found& f) { return f.prefs == 3; }, "preferences");
  std::printf("power loss: preference save, %d boots, each value 2 or 3\n", boots);
}

// The main menu's reset deletes the backup before the file: a reset cut short gives back the last
// state or the defaults, never the older state of the backup.
TEST_F(PowerLoss, AResetLeavesTheLastStateOrTheDefaultsNeverAnOlderOne) {
  const auto before = run({}, [] {
    saveState(4);
    saveState(5);
  });
  const auto action = [] {
    SaveData::Instance = std::make_unique<SaveData>(reliability::stateRecord(5));
    Progress::reset();
  };
  const int boots = everyCut(
      before, action, [](const Found& f) { return f.coins == 5 || f.defaults; },
      [](const Found& f) { return f.defaults; }, "reset");
  std::printf("power loss: reset, %d boots, each state 5 or the defaults\n", boots);
}

}  // namespace
