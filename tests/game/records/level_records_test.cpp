// Stars and best times: the star rules, the record a win leaves, its file across a restart, and a
// damaged file costing the records only, never the progress.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/progress/zelko_save_load.h"
#include "game/records/level_records.h"
#include "game/records/results_panel.h"
#include "support/game_test.h"

namespace {

// Reads in binary mode so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Stars, FromTheTimeLeftOrAgainstThePar) {
  struct Case {
    double left, length;
    int stars;
  };
  // The limits are inclusive: 45 of 90 seconds is exactly half and earns three stars, 22.5 is
  // exactly a quarter and earns two, and 22 falls just short. A length of zero gives one star.
  for (const Case& c :
       {Case{45, 90, 3}, Case{44, 90, 2}, Case{22.5, 90, 2}, Case{22, 90, 1}, Case{0, 90, 1}, Case{10, 0, 1}}) {
    EXPECT_EQ(starsForTimedWin(c.left, c.length), c.stars) << c.left << " of " << c.length;
  }
  struct Par {
    double taken, par;
    int stars;
  };
  // Finishing on the par still earns three stars, and one and a half times the par (90 against 60)
  // still earns two. With a par of zero even 500 seconds earns three.
  for (const Par& c :
       {Par{50, 60, 3}, Par{60, 60, 3}, Par{61, 60, 2}, Par{90, 60, 2}, Par{91, 60, 1}, Par{500, 0, 3}}) {
    EXPECT_EQ(starsForUntimedWin(c.taken, c.par), c.stars) << c.taken << " against " << c.par;
  }
}

TEST(RaceTime, MinutesSecondsAndTenths) {
  EXPECT_EQ(formatRaceTime(9.14), "0:09.1");
  EXPECT_EQ(formatRaceTime(65.26), "1:05.3");
  // Rounding to tenths has to carry into the minutes: 59.96 becomes 60.0 and must read 1:00.0, not
  // 0:60.0.
  EXPECT_EQ(formatRaceTime(59.96), "1:00.0");
  EXPECT_EQ(formatRaceTime(-3), "0:00.0");
}

TEST(Breakdown, TheCoinsPaidFromTheTwoBonusesAndTheMultiplier) {
  // The multiplier is not passed in but agrees with the other numbers: 522 / (77 + 10) = 6. With
  // both bonuses at zero there is no such quotient, and the text leaves the multiplier out.
  EXPECT_EQ(ResultsPanel::breakdown(77, 10, 522), "(77 + 10) \u00d7 6 = 522");
  EXPECT_EQ(ResultsPanel::breakdown(88, 20, 648), "(88 + 20) \u00d7 6 = 648");
  EXPECT_EQ(ResultsPanel::breakdown(0, 0, 0), "0 + 0 = 0");
}

class Records : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameManager::InitializeGame();
    Progress::addCoins(1234);
  }
  // Drops the records and the game state held in memory before initializing again, so what a test
  // finds afterwards has to come from disk. Without forget() a lookup could be answered from
  // memory and prove nothing about the file.
  static void restart() {
    LevelRecords::forget();
    GameManager::ResetForTests();
    GameManager::InitializeGame();
  }
  [[nodiscard]] std::filesystem::path progressFile() const { return dataDir() / zelko_SaveLoad::kFileName; }
  [[nodiscard]] std::size_t movedAside() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
      n += e.path().filename().string().starts_with(std::string(LevelRecords::kFileName) + ".broken-") ? 1 : 0;
    }
    return n;
  }
};

TEST_F(Records, AWinKeepsTheMostStarsAndTheFastestTimeWithItsSplits) {
  EXPECT_FALSE(LevelRecords::find(2).has_value());
  EXPECT_FALSE(std::filesystem::exists(LevelRecords::path())) << "nothing written before a record";
  auto first = LevelRecords::recordWin(2, 2, 40.0, {20.0, 40.0});
  EXPECT_TRUE(first.newBest);
  EXPECT_FALSE(first.previousBest.has_value());
  // Stars and time are kept independently. This win is slower but brings the third star; the next
  // one has a single star but the best time, so the record ends with 3 stars, 30.5 seconds and the
  // splits of the 30.5 run.
  auto slower = LevelRecords::recordWin(2, 3, 45.0, {25.0, 45.0});
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.bestStars, 3);
  auto faster = LevelRecords::recordWin(2, 1, 30.5, {15.0, 30.5});
  EXPECT_TRUE(faster.newBest);
  ASSERT_TRUE(faster.previousBest.has_value());
  EXPECT_DOUBLE_EQ(*faster.previousBest, 40.0);
  const auto r = LevelRecords::find(2);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->stars, 3) << "stars never go down";
  EXPECT_DOUBLE_EQ(r->bestTime, 30.5);
  EXPECT_EQ(r->splits, (std::vector<double>{15.0, 30.5}));
}

TEST_F(Records, StarsAndBestTimesSurviveARestartAndTheProgressFileKeepsItsShape) {
  const std::string progressBefore = slurp(progressFile());
  (void)LevelRecords::recordWin(1, 3, 9.1, {9.1});
  (void)LevelRecords::recordWin(4, 2, 71.25, {30.0, 50.0, 71.25});
  EXPECT_EQ(slurp(progressFile()), progressBefore) << "the records never touch the progress file";
  restart();
  const auto one = LevelRecords::find(1);
  const auto four = LevelRecords::find(4);
  ASSERT_TRUE(one && four);
  EXPECT_EQ(one->stars, 3);
  EXPECT_DOUBLE_EQ(four->bestTime, 71.25);
  EXPECT_EQ(four->splits.size(), 3U);
  EXPECT_EQ(Progress::coins(), 1234);
  EXPECT_TRUE(log.texts(engine::log::Level::Warning).empty());
}

TEST_F(Records, ADamagedRecordsFileCostsTheRecordsOnly) {
  (void)LevelRecords::recordWin(3, 2, 50.0, {50.0});
  const std::string good = slurp(LevelRecords::path());
  std::string tampered = good;
  // Swaps in a number of the same length, so the file still parses and just its digest no longer
  // fits. If the text "50.0" were not in the file, find would give npos and replace would throw.
  tampered.replace(tampered.find("50.0"), 4, "10.0");
  const std::vector<std::pair<const char*, std::string>> damages = {
      {"not JSON", "{\"levels\": [ "},
      {"a changed time under the old digest", tampered},
      {"the wrong shape", R"({"levels": {"3": 2}, "hashOfRecords": ""})"},
      {"empty", ""},
  };
  std::size_t aside = 0;
  // Each round starts from a file saved once with no earlier one in its place, so there is no last
  // good copy and even the unreadable file loses the record.
  for (const auto& [what, bytes] : damages) {
    std::ofstream(LevelRecords::path(), std::ios::binary | std::ios::trunc) << bytes;
    const std::string progressBefore = slurp(progressFile());
    log.clear();
    restart();
    EXPECT_FALSE(LevelRecords::find(3).has_value()) << what;
    // Files set aside in earlier rounds stay in the directory, so the expected count climbs from 1
    // to 4 over the four damages.
    EXPECT_EQ(movedAside(), ++aside) << what << ": the damaged file is kept aside";
    EXPECT_FALSE(log.texts(engine::log::Level::Warning).empty()) << what;
    EXPECT_EQ(Progress::coins(), 1234) << what;
    EXPECT_EQ(slurp(progressFile()), progressBefore) << what;
    // The next win writes a good file again.
    (void)LevelRecords::recordWin(3, 2, 50.0, {50.0});
    restart();
    EXPECT_TRUE(LevelRecords::find(3).has_value()) << what;
  }
}

TEST_F(Records, AnUnreadableFileComesBackFromTheLastGoodCopyButChangedValuesDoNot) {
  (void)LevelRecords::recordWin(5, 2, 80.0, {80.0});
  (void)LevelRecords::recordWin(6, 1, 90.0, {90.0});  // the file with level 5 alone is the copy now
  std::ofstream(LevelRecords::path(), std::ios::binary | std::ios::trunc) << "{ not json";
  restart();
  EXPECT_TRUE(LevelRecords::find(5).has_value()) << "restored from the last good copy";
  EXPECT_FALSE(LevelRecords::find(6).has_value()) << "the copy is the state before the last save";
  EXPECT_FALSE(log.texts(engine::log::Level::Warning).empty());

  (void)LevelRecords::recordWin(6, 1, 90.0, {90.0});
  std::string bytes = slurp(LevelRecords::path());
  // The changed number belongs to level 6, yet level 5 is expected to go too: the digest covers
  // the records as a whole, not each level.
  bytes.replace(bytes.find("90.0"), 4, "10.0");
  std::ofstream(LevelRecords::path(), std::ios::binary | std::ios::trunc) << bytes;
  restart();
  EXPECT_FALSE(LevelRecords::find(5).has_value()) << "values changed under their digest reset the records";
  // The copy has to go along with the records, or a later start could bring the old values back
  // from it.
  EXPECT_FALSE(std::filesystem::exists(dataDir() / (std::string(LevelRecords::kFileName) + ".bak")));
  EXPECT_EQ(Progress::coins(), 1234);
}

TEST_F(Records, ClearingForgetsEveryLevel) {
  (void)LevelRecords::recordWin(1, 3, 9.0, {9.0});
  LevelRecords::clear();
  restart();
  EXPECT_FALSE(LevelRecords::find(1).has_value());
}

}  // namespace
