#include "engine/serial/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(::testing::TempDir()) / "atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFilesLeavingNoTemporary) {
  const fs::path file = dir_ / "sub" / "data.json";
  std::string error;
  ASSERT_TRUE(engine::writeFileAtomic(file, "first", &error)) << error;
  EXPECT_EQ(engine::readWholeFile(file).bytes, "first");
  ASSERT_TRUE(engine::writeFileAtomic(file, std::string(100000, 'x'), &error)) << error;
  EXPECT_EQ(engine::readWholeFile(file).bytes, std::string(100000, 'x'));
  ASSERT_TRUE(engine::writeFileAtomic(file, "", &error)) << error;
  const engine::FileContents empty = engine::readWholeFile(file);
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.bytes, "");
  EXPECT_EQ(std::vector<std::string>{"data.json"}, [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "sub")) out.push_back(e.path().filename().string());
    return out;
  }());
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir_ / "data.json";
  put(file, "old");
  // A directory where the file's parent should be cannot be made, and the rename of a temporary
  // over a non-empty directory fails: in both cases nothing of the old state may change.
  const fs::path blocked = dir_ / "plain-file" / "data.json";
  put(dir_ / "plain-file", "x");
  std::string error;
  EXPECT_FALSE(engine::writeFileAtomic(blocked, "new", &error));
  EXPECT_NE(error.find("plain-file"), std::string::npos) << error;

  fs::create_directories(dir_ / "taken" / "inside");
  error.clear();
  EXPECT_FALSE(engine::writeFileAtomic(dir_ / "taken", "new", &error));
  EXPECT_NE(error.find("rename"), std::string::npos) << error;

  EXPECT_EQ(engine::readWholeFile(file).bytes, "old");
  EXPECT_EQ((std::vector<std::string>{"data.json", "plain-file", "taken"}), names());
}

TEST_F(AtomicFileTest, ReadsTellMissingFromUnreadable) {
  EXPECT_EQ(engine::readWholeFile(dir_ / "none").status, engine::ReadStatus::Missing);
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  EXPECT_EQ(engine::readWholeFile(dir_ / "dangling").status, engine::ReadStatus::Missing);

  fs::create_directory(dir_ / "folder");
  const engine::FileContents folder = engine::readWholeFile(dir_ / "folder");
  EXPECT_EQ(folder.status, engine::ReadStatus::Unreadable);
  EXPECT_EQ(folder.reason, "is a directory");

  // A pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(engine::readWholeFile(dir_ / "pipe").status, engine::ReadStatus::Unreadable);

  const std::string binary("\0\xff\n\0", 4);
  put(dir_ / "bin", binary);
  EXPECT_EQ(engine::readWholeFile(dir_ / "bin").bytes, binary);
}

TEST_F(AtomicFileTest, LeftoverTemporariesOfEveryFileAreRemovedAndNothingElse) {
  const fs::path file = dir_ / "data.json";
  put(file, "kept");
  put(dir_ / (engine::tempPrefixFor(file) + "abc123"), "half");
  put(dir_ / (engine::tempPrefixFor(file) + "zzz999"), "half");
  put(dir_ / (engine::tempPrefixFor(dir_ / "other.json") + "abc123"), "another file's");
  put(dir_ / "data.json.bak", "not ours");
  put(dir_ / ".data.json.tmp-toolong1", "not ours");
  put(dir_ / "data.json.tmp-abc123", "not ours");
  fs::create_directory(dir_ / (engine::tempPrefixFor(file) + "dir123"));
  EXPECT_EQ(engine::removeLeftoverTempsIn(dir_), 3);
  EXPECT_EQ((std::vector<std::string>{".data.json.tmp-dir123", ".data.json.tmp-toolong1", "data.json", "data.json.bak",
                                      "data.json.tmp-abc123"}),
            names());
  EXPECT_EQ(engine::removeLeftoverTempsIn(dir_ / "missing-dir"), 0);
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryDamagedCopy) {
  const fs::path file = dir_ / "data.json";
  std::vector<fs::path> aside;
  for (int i = 0; i < 3; ++i) {
    put(file, "broken " + std::to_string(i));
    std::string error;
    const auto moved = engine::moveAside(file, &error);
    ASSERT_TRUE(moved.has_value()) << error;
    aside.push_back(*moved);
    EXPECT_TRUE(moved->filename().string().starts_with("data.json.broken-")) << *moved;
  }
  EXPECT_FALSE(fs::exists(file));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(engine::readWholeFile(aside[static_cast<std::size_t>(i)]).bytes, "broken " + std::to_string(i));

  std::string error;
  EXPECT_FALSE(engine::moveAside(dir_ / "absent", &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
