// Saves into a tiny tmpfs that is filled up to leave every size of free space short of what a save
// needs, and checks that each such save fails cleanly: an error logged, the previous file intact, no
// temporary left behind. With just enough space the save goes through. Needs the right to mount
// (root, or a user namespace); skipped with a message otherwise.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "tests/reliability/reliability_support.h"

namespace {

using namespace reliability;

constexpr long kPage = 4096;
constexpr int kManyCars = 400;  // a progress file of several pages

// A tmpfs of `bytes` mounted on a fresh directory in a mount namespace of this process's own, so it
// can never outlive the test run.
class TinyDisk {
 public:
  explicit TinyDisk(long bytes) {
    if (::unshare(CLONE_NEWNS) != 0) {
      why_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_ = std::string("making mounts private: ") + std::strerror(errno);
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",nr_inodes=64";
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~TinyDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] const std::string& why() const { return why_; }
  [[nodiscard]] const fs::path& path() const { return dir_.path(); }

  // Fills the disk with one file, then gives back `freePages` pages of it.
  void leaveFree(long freePages) const {
    const fs::path filler = dir_.path() / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(kPage, 'f');
    long written = 0;
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) written += kPage;
    ASSERT_GE(written, freePages * kPage);
    ASSERT_EQ(::ftruncate(fd, written - freePages * kPage), 0);
    ::close(fd);
  }
  [[nodiscard]] long freePages() const {
    struct statvfs st {};
    ::statvfs(dir_.path().c_str(), &st);
    return static_cast<long>(st.f_bavail * st.f_frsize / kPage);
  }

 private:
  ScratchDir dir_;
  bool mounted_ = false;
  std::string why_;
};

TEST(FullDisk, SavesFailCleanlyAtEverySizeShortOfWhatIsNeeded) {
  TinyDisk disk(64 * kPage);
  if (!disk.mounted())
    GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << "); the full-disk test needs root";

  engine::Application::setPersistentDataPath(disk.path());
  engine::log::Capture log;
  // The previous progress: a small record. The new one needs several pages.
  SaveData::Instance = std::make_unique<SaveData>(stateRecord(5));
  zelko_SaveLoad::SaveProgress();
  engine::Preferences::open(disk.path() / engine::Preferences::kFileName);
  engine::Preferences::setInt(kStateKey, 5);
  ASSERT_TRUE(engine::Preferences::save());
  const std::string oldProgress = engine::readWholeFile(disk.path() / zelko_SaveLoad::kFileName).bytes;
  ASSERT_TRUE(log.texts(engine::log::Level::Error).empty());

  *SaveData::Instance = stateRecord(6, kManyCars);
  const long needed = static_cast<long>(SaveData::Instance->ToJson().size() + kPage - 1) / kPage;
  ASSERT_GE(needed, 3);
  int failures = 0;
  for (long free = 0; free <= needed; ++free) {
    disk.leaveFree(free);
    ASSERT_EQ(disk.freePages(), free);
    log.clear();
    // The backups take room too, so a preference save that fitted at fewer free pages can fail at
    // more: what a failed save must leave is the file as it was just before it.
    const std::string prefsBefore = engine::readWholeFile(disk.path() / engine::Preferences::kFileName).bytes;
    zelko_SaveLoad::SaveProgress();
    engine::Preferences::setInt(kStateKey, 6);
    const bool prefsSaved = engine::Preferences::save();
    const std::vector<std::string> errors = log.texts(engine::log::Level::Error);
    const std::string progressNow = engine::readWholeFile(disk.path() / zelko_SaveLoad::kFileName).bytes;
    if (free < needed) {
      // The progress save cannot fit; it must say so and leave the old file.
      ++failures;
      ASSERT_FALSE(errors.empty()) << free << " pages free";
      EXPECT_TRUE(errors[0].starts_with("Could not save progress to ")) << errors[0];
      EXPECT_EQ(progressNow, oldProgress) << free << " pages free";
    } else {
      EXPECT_EQ(progressState(disk.path(), nullptr, kManyCars), 6) << free << " pages free";
    }
    if (!prefsSaved) {
      EXPECT_EQ(engine::readWholeFile(disk.path() / engine::Preferences::kFileName).bytes, prefsBefore);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // No temporary is left behind, whatever failed.
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.find(".tmp-") != std::string::npos; }))
        << free << " pages free";
    EXPECT_TRUE(std::find(names.begin(), names.end(), "progress.json") != names.end()) << free << " pages free";
    if (free < needed) {
      // Back to the old state for the next size.
      fs::remove(disk.path() / "filler");
    }
  }
  EXPECT_EQ(failures, needed);
  std::printf("full disk: %d saves refused at 0..%ld free pages, the save at %ld pages went through\n", failures,
              needed - 1, needed);
  SaveData::Instance.reset();
  engine::Preferences::close();
}

}  // namespace
