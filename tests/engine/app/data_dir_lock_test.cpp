#include "engine/app/data_dir_lock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/serial/atomic_file.h"
#include "support/engine_test.h"

namespace fs = std::filesystem;
using engine::DataDirLock;

namespace {

// What a second process gets when it tries to take `dir` (the lock is per process, so the try
// must come from another one).
DataDirLock::Result tryFromAnotherProcess(const fs::path& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A fresh process knows nothing of the parent's lock: forget the inherited record of it (closing
    // the inherited descriptor leaves the parent's lock in place).
    DataDirLock::release();
    // No gtest, no log in the child: only the outcome, as the exit status.
    ::_exit(static_cast<int>(DataDirLock::acquire(dir)));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return static_cast<DataDirLock::Result>(WEXITSTATUS(status));
}

class DataDirLockTest : public ::testing::Test {
 protected:
  void TearDown() override { DataDirLock::release(); }
  testing_support::TempDir dir_;
};

TEST_F(DataDirLockTest, OneProcessHoldsADirectoryUntilItLetsGo) {
  ASSERT_EQ(DataDirLock::acquire(dir_.path()), DataDirLock::Result::Acquired);
  EXPECT_TRUE(DataDirLock::heldFor(dir_.path()));
  EXPECT_EQ(DataDirLock::acquire(dir_.path()), DataDirLock::Result::Acquired);  // again: still ours
  EXPECT_EQ(tryFromAnotherProcess(dir_.path()), DataDirLock::Result::Taken);
  DataDirLock::release();
  EXPECT_FALSE(DataDirLock::heldFor(dir_.path()));
  EXPECT_EQ(tryFromAnotherProcess(dir_.path()), DataDirLock::Result::Acquired);
  // The lock file stays behind: removing it would let two copies lock two different files.
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / DataDirLock::kFileName));
}

TEST_F(DataDirLockTest, OnlyTheHolderClearsAwayLeftoverTemporaries) {
  const fs::path temp = dir_.path() / (engine::tempPrefixFor(dir_.path() / "progress.json") + "Ab12Cd");
  std::ofstream(temp) << "{\"Coi";
  ASSERT_EQ(DataDirLock::acquire(dir_.path()), DataDirLock::Result::Acquired);
  EXPECT_FALSE(fs::exists(temp));

  // A temporary of the holder's save in progress survives a second copy's attempt to start.
  std::ofstream(temp) << "{\"Coi";
  EXPECT_EQ(tryFromAnotherProcess(dir_.path()), DataDirLock::Result::Taken);
  EXPECT_TRUE(fs::exists(temp));
}

TEST_F(DataDirLockTest, SomethingElseInTheLockFilesPlaceIsRefusedNotFollowed) {
  testing_support::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, dir_.path() / DataDirLock::kFileName);
  std::string error;
  EXPECT_EQ(DataDirLock::acquire(dir_.path(), &error), DataDirLock::Result::Failed);
  EXPECT_NE(error.find(DataDirLock::kFileName), std::string::npos) << error;

  fs::remove(dir_.path() / DataDirLock::kFileName);
  ASSERT_EQ(::mkfifo((dir_.path() / DataDirLock::kFileName).c_str(), 0600), 0);
  EXPECT_EQ(DataDirLock::acquire(dir_.path(), &error), DataDirLock::Result::Failed);
  EXPECT_EQ(engine::readWholeFile(target).bytes, "keep");
  EXPECT_FALSE(DataDirLock::heldFor(dir_.path()));
}

}  // namespace
