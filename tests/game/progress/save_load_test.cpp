/*
 * Tests how the progress record travels to and from its JSON file: the text format, the SHA-256
 * digest stored inside it, and the recovery from files that are missing, damaged, changed or too
 * large. Most cases put a file in a temporary data directory, install a fresh SaveData::Instance,
 * call LoadProgress, then check the record, the captured log and the files left behind. A file
 * that cannot be read as a record is moved aside and replaced from a verified backup or else the
 * defaults, whereas a digest mismatch resets to the defaults and removes the backup as well.
 */
#include "game/progress/zelko_save_load.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/sha256.h"
#include "game/progress/save_data.h"

namespace fs = std::filesystem;

namespace {

// The exact text of a default record, with four-space indents and no final newline. Its SHA-256 is
// the digest expected in a file of defaults, so changing a default value, a key or the key order
// means changing this text too.
constexpr const char* kDefaultsText = R"({
    "FirstTime": true,
    "isRated": false,
    "Level": 1,
    "Coins": 0,
    "Cars": [],
    "IsSoundOn": true,
    "hashOfSaveData": ""
})";

// Each test gets its own data directory and a fresh record, as the first-time initialisation
// installs one before loading.
class ProgressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "progress-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in the string's own buffer, so
    // templ holds the real directory only after this call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    engine::Application::setPersistentDataPath(dir_);
    SaveData::Instance = std::make_unique<SaveData>();
  }
  void TearDown() override {
    // With an error_code, a cleanup that fails does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    SaveData::Instance.reset();
  }

  [[nodiscard]] fs::path file() const { return dir_ / zelko_SaveLoad::kFileName; }
  [[nodiscard]] std::string fileText() const { return engine::readWholeFile(file()).bytes; }
  // Bypasses the save, so no digest is stamped and no backup is made. Binary mode keeps the bytes
  // as given, and the temporary stream closes at the end of the statement, so the file is complete
  // before the next load.
  void putFile(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  // A fresh process: new record, load.
  static void restart() {
    // Replacing the record first means that nothing held in memory can pass for a value read from
    // the file.
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
  }
  static SaveData sample() {
    // Each value here differs from its default, so a field that is not saved or not loaded shows
    // up in a comparison.
    SaveData d(false, true, 7, 1234, {PlayerCar(true), PlayerCar(false), PlayerCar(true)}, false);
    return d;
  }
  void saveSample() const {
    *SaveData::Instance = sample();
    zelko_SaveLoad::SaveProgress();
  }
  [[nodiscard]] std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      // Files that were moved aside are known by this part of their name. Only the names are
      // returned, so callers join them to dir_ again.
      if (n.find(".broken-") != std::string::npos) out.push_back(n);
    }
    return out;
  }

  fs::path dir_;
  engine::log::Capture log_;
};

TEST_F(ProgressFileTest, FirstRunWritesTheDefaultsWithADigestTheNextStartAccepts) {
  zelko_SaveLoad::LoadProgress();
  EXPECT_EQ(log_.lines(),
            std::vector<std::string>{"[info] No progress file yet, writing the defaults to " + file().string()});

  // The file is the serializer's pretty text, keys in declaration order, stamped with the digest of
  // the same text with an empty digest field.
  const std::string digest = engine::sha256Hex(kDefaultsText);
  std::string expected = kDefaultsText;
  // The digest is the only string value in the defaults, so the first pair of adjacent quotes is
  // its empty value, and those two characters give way to the quoted digest.
  expected.replace(expected.find("\"\""), 2, "\"" + digest + "\"");
  EXPECT_EQ(fileText(), expected);

  log_.clear();
  restart();
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"[info] Progress loaded from " + file().string()});
  // A loaded record keeps the digest it was read with, so the expected defaults must carry it as
  // well.
  EXPECT_EQ(*SaveData::Instance, [&] {
    SaveData d;
    d.hashOfSaveData = digest;
    return d;
  }());
  EXPECT_EQ(fileText(), expected);
}

TEST_F(ProgressFileTest, SavedValuesComeBackAndTheDigestIsOfTheCanonicalText) {
  saveSample();
  const std::string text = fileText();
  EXPECT_NE(text.find("    \"Cars\": [\n        {\n            \"unlocked\": true\n        },"), std::string::npos)
      << text;

  // The stored digest is that of the file's own text with the digest emptied: lowercase hex.
  auto doc = nlohmann::ordered_json::parse(text);
  const std::string stored = doc["hashOfSaveData"];
  doc["hashOfSaveData"] = "";
  // ordered_json keeps the file's key order through parse and dump; plain nlohmann::json would
  // sort the keys and give another digest.
  EXPECT_EQ(stored, engine::sha256Hex(doc.dump(4)));
  EXPECT_EQ(stored, zelko_SaveLoad::HashGenerator(zelko_SaveLoad::SaveObjectJSON()));
  EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));

  restart();
  SaveData expected = sample();
  expected.hashOfSaveData = stored;
  EXPECT_EQ(*SaveData::Instance, expected);
  EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty());
}

TEST_F(ProgressFileTest, TheDigestCopyHoldsEveryValueButTheDigest) {
  *SaveData::Instance = sample();
  // A digest left from an earlier save must not enter the hashed text, or the same values would
  // give a different digest at the next save.
  SaveData::Instance->hashOfSaveData = "stale";
  const SaveData copy = zelko_SaveLoad::SaveObjectCreator();
  SaveData expected = sample();
  EXPECT_EQ(copy, expected);
  EXPECT_EQ(zelko_SaveLoad::SaveObjectJSON(), expected.ToJson());
}

TEST_F(ProgressFileTest, ReformattedOrReorderedFilesWithTheSameValuesAreAccepted) {
  saveSample();
  const auto doc = nlohmann::ordered_json::parse(fileText());
  nlohmann::ordered_json reordered;
  // All seven keys must be listed. One left out would load as its default, the digest would no
  // longer match, and the record would be reset.
  const std::vector<std::string> keys{"hashOfSaveData", "Coins", "Cars", "IsSoundOn", "Level", "isRated", "FirstTime"};
  for (const auto& k : keys) reordered[k] = doc[k];
  // The digest is checked against the loaded record's own canonical text and not against the bytes
  // of the file, so compact, tab-indented, reordered and padded texts all pass.
  for (const std::string& text : {doc.dump(), doc.dump(1, '\t'), reordered.dump(2), "\n\n" + reordered.dump() + "\n"}) {
    putFile(text);
    log_.clear();
    restart();
    EXPECT_EQ(SaveData::Instance->Coins, 1234) << text;
    EXPECT_EQ(SaveData::Instance->Cars, sample().Cars);
    EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty()) << text;
  }
}

TEST_F(ProgressFileTest, ChangedValuesOrAMissingDigestResetToTheDefaults) {
  saveSample();
  const auto doc = nlohmann::ordered_json::parse(fileText());
  struct Edit {
    const char* what;
    nlohmann::ordered_json file;
  };
  std::vector<Edit> edits;
  auto edited = [&](const char* what, auto change) {
    // Each edit starts from its own copy of the saved document, so the changes do not add up. The
    // stored digest stays that of the unedited values unless the edit touches it.
    nlohmann::ordered_json d = doc;
    change(d);
    edits.push_back({what, d});
  };
  edited("coins raised", [](auto& d) { d["Coins"] = 999999; });
  edited("level raised", [](auto& d) { d["Level"] = 8; });
  edited("car unlocked", [](auto& d) { d["Cars"][1]["unlocked"] = true; });
  edited("car removed", [](auto& d) { d["Cars"].erase(2); });
  edited("sound flag", [](auto& d) { d["IsSoundOn"] = true; });
  edited("rated flag", [](auto& d) { d["isRated"] = false; });
  // Without its key, Coins stays at the default 0 instead of 1234, so the recomputed digest
  // differs from the stored one.
  edited("key dropped", [](auto& d) { d.erase("Coins"); });
  edited("empty digest", [](auto& d) { d["hashOfSaveData"] = ""; });
  // The digest is compared as exact text, so the same hex digits in capitals do not match.
  edited("upper-case digest", [](auto& d) {
    std::string h = d["hashOfSaveData"];
    std::transform(h.begin(), h.end(), h.begin(), ::toupper);
    d["hashOfSaveData"] = h;
  });
  for (const Edit& e : edits) {
    putFile(e.file.dump(4));
    log_.clear();
    restart();
    SaveData defaults;
    defaults.hashOfSaveData = engine::sha256Hex(kDefaultsText);
    EXPECT_EQ(*SaveData::Instance, defaults) << e.what;
    EXPECT_EQ(log_.count("[warning] Progress file does not match its digest; progress reset to the defaults"), 1)
        << e.what;
    // This line is logged after a reset too, so by itself it does not tell that the file's values
    // were accepted.
    EXPECT_TRUE(log_.contains("[info] Progress loaded from " + file().string())) << e.what;
    // The file now holds the defaults, which the next start accepts quietly.
    log_.clear();
    restart();
    EXPECT_EQ(*SaveData::Instance, defaults) << e.what;
    EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty()) << e.what;
    // A changed file is overwritten by the defaults; only files that cannot be loaded are kept
    // aside.
    EXPECT_TRUE(asideFiles().empty()) << e.what;
  }
}

TEST_F(ProgressFileTest, OverwriteModeKeepsMissingFieldsAndIgnoresUnknownKeys) {
  SaveData record;
  record.Coins = 55;
  // Coins is absent from the text and keeps its 55. The first car is an empty object and comes out
  // locked.
  ASSERT_TRUE(record.OverwriteFromJson(R"({"Level": 3, "extra": {"deep": [1, 2]}, "Cars": [{}, {"unlocked": true}]})"));
  EXPECT_EQ(record.Coins, 55);
  EXPECT_EQ(record.Level, 3);
  EXPECT_EQ(record.Cars, (std::vector<PlayerCar>{PlayerCar(false), PlayerCar(true)}));

  // A file stamped correctly but lacking keys loads the rest over the defaults.
  SaveData partial;
  partial.Coins = 40;
  auto doc = nlohmann::ordered_json::parse(partial.ToJson());
  doc.erase("FirstTime");
  doc.erase("isRated");
  // The digest covers the full text with all keys, because that is what the loaded record
  // serializes to: the two dropped fields come back as the defaults that partial also holds. The
  // unknown key added next takes no part in it.
  doc["hashOfSaveData"] = engine::sha256Hex(partial.ToJson());
  doc["fromAnotherVersion"] = 12;
  putFile(doc.dump(4));
  restart();
  EXPECT_EQ(SaveData::Instance->Coins, 40);
  EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty());
}

TEST_F(ProgressFileTest, FilesThatAreNoProgressRecordAreMovedAsideAndReplaced) {
  // The two large numbers lie one past either end of the 32-bit range and must be refused, not
  // wrapped. An empty file counts as damaged, unlike a missing one, which is simply written anew.
  // The last text nests 100000 arrays, which the load must turn down without exhausting the stack.
  const std::vector<std::string> broken = {
      "garbage \x01\x02",
      "",
      "[1, 2, 3]",
      R"({"Coins": "lots"})",
      R"({"Coins": 2147483648})",
      R"({"Level": -2147483649})",
      R"({"Level": 1.5})",
      R"({"Cars": {"unlocked": true}})",
      R"({"Cars": [true]})",
      R"({"Cars": [{"unlocked": 1}]})",
      R"({"FirstTime": null})",
      R"({"hashOfSaveData": 5})",
      std::string(100000, '[') + std::string(100000, ']'),
  };
  for (const std::string& text : broken) {
    // Clears the files of the previous round, so that the count of moved-aside files is exact and
    // no backup can supply a record in place of the defaults.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    putFile(text);
    log_.clear();
    restart();
    // Failure messages show the first 40 characters, as one of the texts is 200000 long.
    const std::string what = text.substr(0, 40);
    SaveData defaults;
    defaults.hashOfSaveData = engine::sha256Hex(kDefaultsText);
    EXPECT_EQ(*SaveData::Instance, defaults) << what;
    const auto warnings = log_.texts(engine::log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u) << what;
    EXPECT_TRUE(warnings[0].starts_with("Progress file " + file().string() + " could not be loaded")) << warnings[0];
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u) << what;
    // The rejected file is kept byte for byte under its new name.
    EXPECT_EQ(engine::readWholeFile(dir_ / aside[0]).bytes, text) << what;
    EXPECT_EQ(nlohmann::ordered_json::parse(fileText())["hashOfSaveData"], defaults.hashOfSaveData) << what;
  }
}

// Ours are a few kilobytes: a file over 1 MiB is treated as unreadable (moved aside) even when it
// holds a correctly stamped record, so a huge file cannot stall the start.
TEST_F(ProgressFileTest, AFileOverTheSizeLimitIsMovedAsideUnread) {
  saveSample();
  const std::string good = fileText();
  // Trailing spaces leave the JSON valid and its digest correct, so size alone decides: a file of
  // exactly the limit loads with 1234 coins, and one byte more is refused.
  for (const std::size_t size : {engine::kMaxStateFileBytes, engine::kMaxStateFileBytes + 1}) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    const std::string padded = good + std::string(size - good.size(), ' ');
    putFile(padded);
    log_.clear();
    restart();
    const bool fits = size <= engine::kMaxStateFileBytes;
    EXPECT_EQ(SaveData::Instance->Coins, fits ? 1234 : 0) << size;
    EXPECT_EQ(asideFiles().size(), fits ? 0U : 1U) << size;
    if (!fits) {
      EXPECT_NE(log_.texts(engine::log::Level::Warning).at(0).find("larger than 1048576 bytes"), std::string::npos);
      // readWholeFile given just a path returns all the bytes, even of a file that the load
      // refused for its size.
      EXPECT_EQ(engine::readWholeFile(dir_ / asideFiles()[0]).bytes.size(), size);
    }
  }
}

TEST_F(ProgressFileTest, AFailedSaveKeepsTheOldFileLogsAnErrorAndTheGameGoesOn) {
  saveSample();
  const std::string before = fileText();
  // The rename cannot replace a directory that has something in it: simulate a file that cannot
  // be written by putting one in the path of the data directory instead.
  const fs::path blocked = dir_ / "blocked";
  // No file can be created beneath a path that is a regular file. This holds for the root user
  // too, whom file permissions would not stop.
  std::ofstream(blocked) << "a file, not a directory";
  engine::Application::setPersistentDataPath(blocked);
  SaveData::Instance->Coins = 1;
  zelko_SaveLoad::SaveProgress();
  const auto errors = log_.texts(engine::log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Could not save progress to " + (blocked / zelko_SaveLoad::kFileName).string()))
      << errors[0];
  EXPECT_EQ(SaveData::Instance->Coins, 1);
  engine::Application::setPersistentDataPath(dir_);
  EXPECT_EQ(fileText(), before);
  // The failed save left the record in memory as it was, so saving again in the good directory
  // writes the 1 coin that could not be stored before.
  zelko_SaveLoad::SaveProgress();
  restart();
  EXPECT_EQ(SaveData::Instance->Coins, 1);
}

// Temporaries are cleared away only by the process that owns the directory (DataDirLock): a load
// leaves them, since they may be another copy's save in progress.
TEST_F(ProgressFileTest, ALoadLeavesTemporariesAlone) {
  saveSample();
  // Named with the prefix used for this file's temporaries and holding a record cut off in the
  // middle, like a save still being written.
  const fs::path temp = dir_ / (engine::tempPrefixFor(file()) + "Ab12Cd");
  std::ofstream(temp) << "{\"Coi";
  restart();
  EXPECT_TRUE(fs::exists(temp));
  EXPECT_EQ(SaveData::Instance->Coins, 1234);
}

TEST_F(ProgressFileTest, DeleteProgressRemovesTheFileOrDoesNothing) {
  // Nothing has been saved yet. Deleting a missing file must be silent too, which the log check at
  // the end covers.
  zelko_SaveLoad::DeleteProgress();
  EXPECT_TRUE(fs::is_empty(dir_));
  saveSample();
  zelko_SaveLoad::DeleteProgress();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ProgressFileTest, ResetLeavesTheDefaultsWithAValidDigest) {
  saveSample();
  // The main menu's reset: clear, delete, install fresh, load.
  SaveData::Instance.reset();
  // The deletion has to come before the load, which would otherwise bring the 1234 saved coins
  // back.
  zelko_SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  EXPECT_TRUE(log_.contains("[info] No progress file yet, writing the defaults to " + file().string()));
  log_.clear();
  restart();
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_TRUE(SaveData::Instance->FirstTime);
  EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty());
}

TEST(SaveDataTest, InitializeCarsBuildsOneEntryPerCar) {
  struct Case {
    std::int32_t total;
    std::vector<bool> unlock;
    std::vector<PlayerCar> cars;
  };
  const Case cases[] = {
      {0, {true, true}, {}},
      {-3, {true}, {}},
      {3, {true, false, true, true}, {PlayerCar(true), PlayerCar(false), PlayerCar(true)}},
      // Fewer flags than cars: the cars beyond the flags stay locked.
      {3, {true}, {PlayerCar(true), PlayerCar(false), PlayerCar(false)}},
  };
  for (const Case& c : cases) {
    // The record starts with one unlocked car to show that the list is replaced, not extended: a
    // total of 0 or -3 leaves it empty. Flags beyond the total are ignored, as with four flags for
    // three cars.
    SaveData d(false, false, 1, 0, {PlayerCar(true)}, true);
    d.InitializeCars(c.total, c.unlock);
    EXPECT_EQ(d.Cars, c.cars) << c.total;
  }
}

TEST(SaveDataTest, DefaultsAndFullConstructor) {
  const SaveData d;
  EXPECT_TRUE(d.FirstTime);
  EXPECT_FALSE(d.isRated);
  EXPECT_EQ(d.Level, 1);
  EXPECT_EQ(d.Coins, 0);
  EXPECT_TRUE(d.Cars.empty());
  EXPECT_TRUE(d.IsSoundOn);
  EXPECT_EQ(d.hashOfSaveData, "");
  EXPECT_EQ(d.ToJson(), kDefaultsText);
  // The constructor stores the coins as given, without raising a negative amount to zero.
  const SaveData full(false, true, 4, -5, {PlayerCar(true)}, false);
  EXPECT_EQ(full.Coins, -5);
  EXPECT_EQ(full.Level, 4);
  EXPECT_EQ(full.hashOfSaveData, "");
}

}  // namespace

// ---- the last good copy ---------------------------------------------------------------------------

class BackupTest : public ProgressFileTest {
 protected:
  [[nodiscard]] fs::path backup() const { return engine::backupPathFor(file()); }
  // These records differ in their coins alone, so the coins tell which save a loaded record came
  // from.
  static SaveData state(std::int32_t coins) { return SaveData(false, false, 3, coins, {PlayerCar(true)}, true); }
  void save(std::int32_t coins) const {
    *SaveData::Instance = state(coins);
    zelko_SaveLoad::SaveProgress();
  }
  static bool holds(std::int32_t coins) {
    SaveData want = state(coins);
    // The digest is copied from the loaded record because the expected one is not worked out here;
    // the comparison therefore covers every field but the digest.
    want.hashOfSaveData = SaveData::Instance->hashOfSaveData;
    return *SaveData::Instance == want;
  }
  static ino_t inode(const fs::path& p) {
    struct stat st {};
    // 0 stands for a failed stat, so two missing files would compare equal; the test reads and
    // compares the contents before it relies on the inodes.
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

TEST_F(BackupTest, EachSaveRenamesTheFileItReplacesToTheBackup) {
  save(10);
  EXPECT_FALSE(fs::exists(backup()));  // nothing to keep yet
  const std::string first = fileText();
  const ino_t firstInode = inode(file());
  save(20);
  EXPECT_EQ(engine::readWholeFile(backup()).bytes, first);
  EXPECT_EQ(inode(backup()), firstInode);  // the very file, renamed, not a copy written again
  // After the third save the file holds 30 and the backup 20; the state with 10 is gone, as just
  // one earlier save is kept.
  save(30);
  restart();
  EXPECT_TRUE(holds(30));
  // The backup is a whole record with its own matching digest, so it loads as it is when put in
  // the file's place.
  putFile(engine::readWholeFile(backup()).bytes);
  restart();
  EXPECT_TRUE(holds(20));
}

TEST_F(BackupTest, AFileThatCannotBeReadOrParsedIsReplacedFromAVerifiedBackup) {
  for (const std::string& damage : {std::string("{\"Coins\": tr"), std::string(), std::string("\x01\x02garbage")}) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    save(10);
    // The backup now holds 10 and the file 20. Damaging the file therefore loses the latest save,
    // and the load returns to the 10 of the save before it.
    save(20);
    const std::string good = engine::readWholeFile(backup()).bytes;
    putFile(damage);
    log_.clear();
    restart();
    EXPECT_TRUE(holds(10)) << damage;
    const auto warnings = log_.texts(engine::log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find("moved aside to"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("restored the last good copy from " + backup().string()), std::string::npos)
        << warnings[0];
    // The restored file has the very bytes of the backup, digest included.
    EXPECT_EQ(fileText(), good);
    EXPECT_EQ(asideFiles().size(), 1U);
    // The restored file is a good file: the next start loads it quietly.
    log_.clear();
    restart();
    EXPECT_TRUE(holds(10));
    EXPECT_TRUE(log_.texts(engine::log::Level::Warning).empty());
  }
}

TEST_F(BackupTest, AMissingFileIsTakenFromTheBackupAndABadBackupIsNeverUsed) {
  // A save cut off between its two renames: no file, the backup holds the last state.
  save(10);
  save(20);
  fs::remove(file());
  restart();
  EXPECT_TRUE(holds(10));
  EXPECT_TRUE(log_.contains("[warning] No progress file at " + file().string() + "; restored the last good copy from " +
                            backup().string()));

  // A backup whose values were changed under their digest, or that is not a record, is not used.
  for (const std::string& bad : {std::string("[]"), std::string("{\"Coins\": 5, \"hashOfSaveData\": \"00\"}")}) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    // The first text is no record at all. The second one parses, but its digest "00" does not
    // match its values. With the main file damaged as well, only the defaults are left.
    std::ofstream(backup()) << bad;
    putFile("not json");
    restart();
    EXPECT_EQ(SaveData::Instance->Coins, 0) << bad;
    EXPECT_TRUE(SaveData::Instance->FirstTime) << bad;
  }
}

TEST_F(BackupTest, ADigestMismatchStillResetsAndTakesTheBackupWithIt) {
  save(10);
  save(20);
  auto doc = nlohmann::ordered_json::parse(fileText());
  doc["Coins"] = 999999;
  // The edited file still parses, so it is treated as changed and not as damaged: the result is 0
  // coins, although a valid backup with 10 was there to restore.
  putFile(doc.dump(4));
  restart();
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_TRUE(log_.contains("[warning] Progress file does not match its digest; progress reset to the defaults"));
  // Were the backup kept, a later load that found the file missing or damaged could bring the 10
  // coins back after the reset.
  EXPECT_FALSE(fs::exists(backup()));

  // And the main menu's reset leaves the defaults with no copy to come back from.
  save(30);
  save(40);
  SaveData::Instance.reset();
  // Both files must go, since a missing file is restored from its backup: with the backup left in
  // place, the restart below would load 30 coins.
  zelko_SaveLoad::DeleteProgress();
  EXPECT_FALSE(fs::exists(backup()));
  EXPECT_FALSE(fs::exists(file()));
  restart();
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}
