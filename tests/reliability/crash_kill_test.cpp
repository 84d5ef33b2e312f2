// Kills a process that saves progress and preferences in a loop at random moments, and checks after
// every kill that each file holds a whole state: the last one the writer reported as saved, or the
// one it was saving. DRIVETIME_KILLS sets the number of kills (scripts/reliability runs 10,000).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/reliability/reliability_support.h"

namespace {

using namespace reliability;

int killCount() {
  const char* env = std::getenv("DRIVETIME_KILLS");
  return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 500;
}

struct Child {
  pid_t pid = 0;
  int out = -1;
};

Child startLoop(const fs::path& dir) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string writer = writerPath();
  const std::string dirText = dir.string();
  char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>("loop"), const_cast<char*>(dirText.c_str()),
                  nullptr};
  Child c;
  if (posix_spawn(&c.pid, writer.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  c.out = fds[0];
  return c;
}

// Everything the child printed: the last whole line is the last state both files reached.
std::int32_t lastReported(int fd, std::int32_t before) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t end = text.rfind('\n');
  if (end == std::string::npos) return before;
  const std::size_t start = text.rfind('\n', end - 1);
  return std::atoi(text.substr(start == std::string::npos ? 0 : start + 1, end).c_str());
}

TEST(CrashKill, EveryKillLeavesTheLastSavedStateOrTheNextOne) {
  const int kills = killCount();
  ScratchDir dir;
  std::mt19937 random(20260101u);
  // A writer takes some milliseconds to start and about as long for each pair of saves: kills are
  // spread over its start-up and its first few saves, and now and then later.
  std::uniform_int_distribution<int> delayUs(0, 16000);
  std::int32_t progressBefore = 0, prefsBefore = 0;
  std::set<std::string> tempsBefore;
  int lost = 0, corrupt = 0, resets = 0, midSave = 0, advanced = 0;
  for (int i = 0; i < kills; ++i) {
    const Child child = startLoop(dir.path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random) + (i % 50 == 0 ? 30000 : 0)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::int32_t none = -1;
    const std::int32_t reported = lastReported(child.out, none);
    ::close(child.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << i << " (status " << status << ")";

    // A temporary not seen after the previous kill was left by this one: it died inside a save.
    std::set<std::string> temps;
    for (const std::string& name : dir.names()) {
      if (name.starts_with(".") && name.find(".tmp-") != std::string::npos) temps.insert(name);
    }
    if (std::any_of(temps.begin(), temps.end(), [&](const std::string& t) { return !tempsBefore.contains(t); })) {
      ++midSave;
    }
    tempsBefore = std::move(temps);
    std::string why;
    const auto progress = progressState(dir.path(), &why);
    const auto prefs = progress ? preferenceState(dir.path(), &why) : std::nullopt;
    if (!progress || !prefs) {
      ++corrupt;
      ADD_FAILURE() << "kill " << i << ": " << why;
      // Start the next round from a clean directory so one fault is not counted over and over.
      dir.clear();
      progressBefore = prefsBefore = 0;
      continue;
    }
    // The writer saves state k to the progress file, then to the preference file, then reports k.
    // So each file holds the last reported state (or, with no report, what it held before) or the
    // state being saved, and the preference file is never ahead of the progress file.
    const std::int32_t progressLow = reported == none ? progressBefore : reported;
    const std::int32_t prefsLow = reported == none ? prefsBefore : reported;
    const bool whole = *progress >= progressLow && *progress <= progressLow + 1 && *prefs >= prefsLow &&
                       *prefs <= *progress;
    if (*progress == 0 && progressLow > 0) {
      ++resets;
    } else if (*progress < progressLow || *prefs < prefsLow) {
      ++lost;
    } else if (!whole) {
      ++corrupt;
    }
    EXPECT_TRUE(whole) << "kill " << i << ": reported " << reported << ", before " << progressBefore << "/"
                       << prefsBefore << ", now progress " << *progress << ", preferences " << *prefs;
    if (*progress > progressBefore) ++advanced;
    progressBefore = *progress;
    prefsBefore = *prefs;
  }
  // The next start clears what the kills left behind and saves normally.
  const RunResult last = run({writerPath(), "save", dir.path().string(), std::to_string(progressBefore + 1)}, dir.path());
  EXPECT_EQ(last.exitCode, 0) << last.err;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"preferences.json", "progress.json"}));
  EXPECT_EQ(progressState(dir.path()), progressBefore + 1);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(resets, 0);
  // The kills landed where it matters: states went on advancing and many kills hit a save.
  EXPECT_GT(advanced, kills / 4);
  EXPECT_GT(midSave, 0);
  std::printf("kills %d, killed mid-save (temporary left behind) %d, kills after new progress %d, final state %d, "
              "lost %d, corrupt %d, reset %d\n",
              kills, midSave, advanced, progressBefore, lost, corrupt, resets);
}

}  // namespace
