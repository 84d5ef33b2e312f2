#include "engine/app/preferences.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"

namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    engine::Application::setPersistentDataPath(dir_);
    engine::Preferences::close();
  }
  void TearDown() override {
    engine::Preferences::close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  [[nodiscard]] fs::path file() const { return dir_ / engine::Preferences::kFileName; }
  static void reopen() {
    const fs::path f = engine::Preferences::file();
    engine::Preferences::close();
    engine::Preferences::open(f);
  }

  fs::path dir_;
  engine::log::Capture log_;
};

TEST_F(PreferencesTest, OpensTheDataDirectoryFileOnFirstUse) {
  EXPECT_FALSE(engine::Preferences::isOpen());
  EXPECT_EQ(engine::Preferences::getInt("missing"), 0);
  EXPECT_EQ(engine::Preferences::getInt("missing", 7), 7);
  EXPECT_TRUE(engine::Preferences::isOpen());
  EXPECT_EQ(engine::Preferences::file(), file());
  // Nothing is written until a save.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferencesTest, SavedValuesSurviveAReopenAndUnsavedOnesDoNot) {
  using engine::Preferences;
  Preferences::setInt("claims", 3);
  Preferences::setInt("claims", 4);
  Preferences::setInt("negative", -12);
  // Seconds since the epoch well past 2038 and the extremes of both widths.
  Preferences::setInt64("last_spin", 4102444800LL);
  Preferences::setInt64("min", std::numeric_limits<std::int64_t>::min());
  Preferences::setInt64("max", std::numeric_limits<std::int64_t>::max());
  Preferences::setInt("int_min", std::numeric_limits<int>::min());
  Preferences::setInt("", 1);
  Preferences::setInt("caf\xc3\xa9 \"quoted\"", 2);
  ASSERT_TRUE(Preferences::save());
  Preferences::setInt("claims", 99);
  Preferences::setInt("unsaved", 1);
  reopen();
  EXPECT_EQ(Preferences::getInt("claims"), 4);
  EXPECT_EQ(Preferences::getInt("negative"), -12);
  EXPECT_EQ(Preferences::getInt64("last_spin"), 4102444800LL);
  EXPECT_EQ(Preferences::getInt64("min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Preferences::getInt64("max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Preferences::getInt("int_min"), std::numeric_limits<int>::min());
  EXPECT_EQ(Preferences::getInt(""), 1);
  EXPECT_EQ(Preferences::getInt("caf\xc3\xa9 \"quoted\""), 2);
  EXPECT_FALSE(Preferences::hasKey("unsaved"));
  // A 64-bit value does not pass for a 32-bit one.
  EXPECT_EQ(Preferences::getInt("last_spin", -1), -1);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferencesTest, DeletingKeys) {
  using engine::Preferences;
  Preferences::setInt("a", 1);
  Preferences::setInt("b", 2);
  EXPECT_TRUE(Preferences::hasKey("a"));
  Preferences::deleteKey("a");
  Preferences::deleteKey("never-there");
  EXPECT_FALSE(Preferences::hasKey("a"));
  EXPECT_EQ(Preferences::getInt("a", 5), 5);
  ASSERT_TRUE(Preferences::save());
  reopen();
  EXPECT_EQ(Preferences::getInt("b"), 2);
  Preferences::deleteAll();
  EXPECT_FALSE(Preferences::hasKey("b"));
  ASSERT_TRUE(Preferences::save());
  reopen();
  EXPECT_FALSE(Preferences::hasKey("b"));
  EXPECT_EQ(engine::readWholeFile(file()).bytes, "{}");
}

TEST_F(PreferencesTest, TheFileIsSortedPrettyJson) {
  engine::Preferences::setInt("b", 2);
  engine::Preferences::setInt64("a", -1);
  ASSERT_TRUE(engine::Preferences::save());
  EXPECT_EQ(engine::readWholeFile(file()).bytes, "{\n    \"a\": -1,\n    \"b\": 2\n}");
}

TEST_F(PreferencesTest, ABrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The last one is a good object of integers, but over the 1 MiB limit of a state file.
  std::string huge = "{";
  for (int i = 0; huge.size() <= engine::kMaxStateFileBytes; ++i) huge += "\"key" + std::to_string(i) + "\": 1, ";
  huge += "\"last\": 1}";
  const std::string broken[] = {"not json",
                                "",
                                "[1]",
                                R"({"a": "text"})",
                                R"({"a": 1.5})",
                                R"({"a": null})",
                                R"({"a": 18446744073709551615})",
                                std::string(100000, '{'),
                                huge};
  for (const std::string& text : broken) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    std::ofstream(file(), std::ios::binary) << text;
    log_.clear();
    engine::Preferences::open(file());
    EXPECT_FALSE(engine::Preferences::hasKey("a")) << text.substr(0, 20);
    const auto warnings = log_.texts(engine::log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u) << text.substr(0, 20);
    EXPECT_TRUE(warnings[0].starts_with("Preferences file " + file().string() + " could not be loaded")) << warnings[0];
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().starts_with("preferences.json.broken-")) {
        ++aside;
        EXPECT_EQ(engine::readWholeFile(e.path()).bytes, text);
      }
    }
    EXPECT_EQ(aside, 1);
    // The defaults are in place again.
    EXPECT_EQ(engine::readWholeFile(file()).bytes, "{}");
  }
}

TEST_F(PreferencesTest, AFailedSaveLogsAnErrorAndKeepsTheValues) {
  engine::Preferences::setInt("a", 1);
  ASSERT_TRUE(engine::Preferences::save());
  const std::string before = engine::readWholeFile(file()).bytes;
  std::ofstream(dir_ / "blocker") << "x";
  engine::Preferences::open(dir_ / "blocker" / "preferences.json");
  engine::Preferences::setInt("a", 2);
  EXPECT_FALSE(engine::Preferences::save());
  ASSERT_EQ(log_.texts(engine::log::Level::Error).size(), 1u);
  EXPECT_TRUE(log_.texts(engine::log::Level::Error)[0].starts_with("Could not save preferences to "));
  EXPECT_EQ(engine::Preferences::getInt("a"), 2);
  EXPECT_EQ(engine::readWholeFile(file()).bytes, before);
}

TEST_F(PreferencesTest, LoadTextRefusesAnythingButAnObjectOfIntegers) {
  ASSERT_TRUE(engine::Preferences::loadText(R"({"x": 5, "y": -9223372036854775808})"));
  EXPECT_EQ(engine::Preferences::getInt("x"), 5);
  std::string error;
  EXPECT_FALSE(engine::Preferences::loadText(R"({"x": true})", &error));
  EXPECT_NE(error.find("\"x\""), std::string::npos) << error;
  // A refused text leaves the values as they were.
  EXPECT_EQ(engine::Preferences::getInt("x"), 5);
}

}  // namespace

namespace {

// Each save keeps the file it replaces as preferences.json.bak; a file that cannot be read or
// parsed, or none at all after a save cut off between its renames, comes back from it.
TEST_F(PreferencesTest, TheLastGoodCopyReplacesABrokenOrMissingFile) {
  engine::Preferences::open(file());
  engine::Preferences::setInt("a", 1);
  ASSERT_TRUE(engine::Preferences::save());
  engine::Preferences::setInt("a", 2);
  ASSERT_TRUE(engine::Preferences::save());
  const fs::path backup = engine::backupPathFor(file());
  EXPECT_EQ(engine::readWholeFile(backup).bytes, "{\n    \"a\": 1\n}");

  std::ofstream(file(), std::ios::binary) << "{\"a\": 3";
  reopen();
  EXPECT_EQ(engine::Preferences::getInt("a"), 1);
  EXPECT_EQ(log_.texts(engine::log::Level::Warning).size(), 1U);
  EXPECT_EQ(engine::readWholeFile(file()).bytes, "{\n    \"a\": 1\n}");

  fs::remove(file());
  reopen();
  EXPECT_EQ(engine::Preferences::getInt("a"), 1);
  EXPECT_TRUE(log_.contains("[warning] No preferences file at " + file().string() +
                            "; restored the last good copy from " + backup.string()));
}

}  // namespace
