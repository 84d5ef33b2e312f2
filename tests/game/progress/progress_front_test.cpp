/*
 * Tests the Progress functions that change the player's record, and the saturating addition that
 * keeps a sum within 32 bits. The usual pattern is to install a record in memory and on disk, call
 * Progress, then read the file back through the real loader, which shows that a change was saved
 * at once and not just made in memory. SaveData::Instance is shared by the helpers and the code
 * under test, so the read-back sets the live record aside and returns it afterwards.
 */
#include "game/progress/progress.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/serial/atomic_file.h"
#include "game/progress/game_manager.h"
#include "game/progress/zelko_save_load.h"
#include "support/game_test.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(SaturatingAdd, HoldsEverySumWithinThe32BitRange) {
  struct Case {
    std::int32_t value;
    std::int64_t delta;
    std::int32_t want;
  };
  // The delta is 64-bit while the value and result are 32-bit. From kMax - 10, a delta of 10 lands
  // exactly on the limit and 11 is the first that has to be held. 2147483138 + 1000 would be
  // 2147484138, past kMax (2147483647). Opposite extremes need no clamping: 2147483647 -
  // 2147483648 = -1.
  const std::vector<Case> cases = {
      {0, 0, 0},
      {5, 7, 12},
      {5, -7, -2},
      {kMax - 10, 10, kMax},
      {kMax - 10, 11, kMax},
      {kMax, kMax, kMax},
      {2147483138, 1000, kMax},
      {kMin + 1, -1, kMin},
      {kMin, -1, kMin},
      {kMin, kMin, kMin},
      {kMax, kMin, -1},
      {0, std::numeric_limits<std::int64_t>::max(), kMax},
      {0, std::numeric_limits<std::int64_t>::min(), kMin},
      {kMax, std::numeric_limits<std::int64_t>::min(), kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::saturatingAdd(c.value, c.delta), c.want) << c.value << " + " << c.delta;
  }
}

class ProgressFrontTest : public testing_support::GameTest {
 protected:
  [[nodiscard]] fs::path file() const { return dataDir() / zelko_SaveLoad::kFileName; }
  // What a fresh process would load from the file.
  [[nodiscard]] SaveData onDisk() const {
    // LoadProgress fills whatever record is installed, so the live one is moved out first. The
    // load is not a pure read of the directory: a missing or damaged file would be replaced during
    // this call.
    auto live = std::move(SaveData::Instance);
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    // The copy has to be taken before the live record is moved back, because that assignment
    // destroys the loaded one.
    SaveData loaded = *SaveData::Instance;
    SaveData::Instance = std::move(live);
    return loaded;
  }
  static void install(SaveData record) {
    SaveData::Instance = std::make_unique<SaveData>(std::move(record));
    // Saving at once makes memory and disk start out equal, so a later difference on disk comes
    // from the call under test.
    zelko_SaveLoad::SaveProgress();
  }
};

// Files written before the record's fields were declared through the field list (kept as they
// were written then) load without a warning and are written back byte for byte.
TEST_F(ProgressFrontTest, FilesWrittenBeforeTheFieldListLoadAndSaveByteForByte) {
  const fs::path fixtures = fs::path(DRIVETIME_TEST_DATA) / "progress";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    const std::string old = engine::readWholeFile(entry.path()).bytes;
    ASSERT_FALSE(old.empty()) << entry.path();
    ASSERT_TRUE(engine::writeFileAtomic(file(), old));
    log.clear();
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.texts(engine::log::Level::Warning).empty()) << entry.path().filename();
    EXPECT_EQ(SaveData::Instance->ToJson(), old) << entry.path().filename();
    // The saved bytes include the digest, so key order, layout and digest must all come out as the
    // older files have them.
    zelko_SaveLoad::SaveProgress();
    EXPECT_EQ(engine::readWholeFile(file()).bytes, old) << entry.path().filename();
    ++seen;
  }
  // Without this count an empty fixture directory would let the loop pass with nothing checked.
  EXPECT_GE(seen, 4);
}

TEST_F(ProgressFrontTest, AddCoinsSavesAtOnceAndStopsAtTheLimit) {
  // 2147483138 is 509 below the limit, so adding 1000 must stop at kMax instead of wrapping to a
  // negative balance.
  install(SaveData(false, false, 3, 2147483138, {PlayerCar(true)}, true));
  Progress::addCoins(1000);
  EXPECT_EQ(Progress::coins(), kMax);
  EXPECT_EQ(onDisk().Coins, kMax);
  Progress::addCoins(1);
  EXPECT_EQ(onDisk().Coins, kMax);
  // A negative amount takes coins away by the same path: kMax - kMax = 0 exactly.
  Progress::addCoins(-kMax);
  EXPECT_EQ(onDisk().Coins, 0);
}

TEST_F(ProgressFrontTest, BuyingACarSavesTheCoinsAndTheCarTogether) {
  install(SaveData(false, false, 1, 500, {PlayerCar(true), PlayerCar(false)}, true));
  EXPECT_FALSE(Progress::buyCar(1, 501));  // short
  EXPECT_FALSE(Progress::buyCar(0, 10));   // owned
  EXPECT_FALSE(Progress::buyCar(-1, 10));
  // None of the three refusals may have changed the saved balance.
  EXPECT_EQ(onDisk().Coins, 500);
  // 500 - 200 leaves 300, which the next purchase spends exactly: a price equal to the balance is
  // accepted.
  EXPECT_TRUE(Progress::buyCar(1, 200));
  // A car beyond the stored list: the list grows up to it, the cars between stay locked.
  EXPECT_TRUE(Progress::buyCar(3, 300));
  const SaveData saved = onDisk();
  EXPECT_EQ(saved.Coins, 0);
  EXPECT_EQ(saved.Cars, (std::vector<PlayerCar>{PlayerCar(true), PlayerCar(true), PlayerCar(false), PlayerCar(true)}));
}

TEST_F(ProgressFrontTest, LevelsOpenOnlyFromTheHighestAndTheCarListIsBuiltOnce) {
  // Level 4 is the highest one open, so finishing level 2 changes nothing, while finishing level 4
  // opens level 5.
  install(SaveData(false, false, 4, 0, {}, true));
  Progress::completeLevel(2);
  EXPECT_EQ(onDisk().Level, 4);
  Progress::completeLevel(4);
  EXPECT_EQ(onDisk().Level, 5);

  // A default record has FirstTime set. The first buildCarList stores its three flags and clears
  // it, so the second call, with a single locked car, must leave the list alone.
  install(SaveData());
  Progress::buildCarList({true, false, true});
  Progress::buildCarList({false});
  const SaveData saved = onDisk();
  EXPECT_FALSE(saved.FirstTime);
  EXPECT_EQ(saved.Cars, (std::vector<PlayerCar>{PlayerCar(true), PlayerCar(false), PlayerCar(true)}));
}

// Before this process has loaded the record, a change is made to the player's loaded progress,
// never to defaults written over it.
TEST_F(ProgressFrontTest, AChangeBeforeTheFirstLoadLoadsThePlayersProgressFirst) {
  install(SaveData(false, true, 9, 4000, {PlayerCar(true)}, false));
  // Drops the record from memory only; the file keeps 4000 coins and level 9. Starting from the
  // defaults, addCoins(25) would have saved 25 coins and level 1.
  SaveData::Instance.reset();
  Progress::addCoins(25);
  const SaveData saved = onDisk();
  EXPECT_EQ(saved.Coins, 4025);
  EXPECT_EQ(saved.Level, 9);
  EXPECT_TRUE(GameManager::Instance().Initialized);

  // The file layer itself, asked to save nothing, writes nothing rather than the defaults.
  SaveData::Instance.reset();
  zelko_SaveLoad::SaveProgress();
  EXPECT_EQ(log.count("[error] Progress not saved: no progress record is loaded"), 1);
  EXPECT_EQ(onDisk().Coins, 4025);
}

}  // namespace
