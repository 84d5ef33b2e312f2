// Kills a process that saves progress and preferences in a loop at random moments, and checks after
// every kill that each file holds a whole state: the last one the writer reported as saved, or the
// one it was saving. DRIVETIME_KILLS sets the number of kills (scripts/reliability runs 10,000).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Where the data directory lives. The suite's run uses a memory file system where there is one, so
// that 500 kills take seconds even when the disk is slow; scripts/reliability sets
// DRIVETIME_KILL_DIR to a directory on the disk.
fs::path killBase() {
  const char* env = std::getenv("DRIVETIME_KILL_DIR");
  if (env != nullptr && *env != '\0') return env;
  return fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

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

// How long a writer takes from its start to its first and to its tenth reported save: the median
// of three runs, since a sanitizer build starts many times slower than a release build.
struct Timing {
  long firstUs = 0;
  long tenthUs = 0;
};

Timing measureWriter() {
  std::vector<Timing> runs;
  for (int i = 0; i < 3; ++i) {
    const ScratchDir dir(killBase());
    const auto start = std::chrono::steady_clock::now();
    const Child child = startLoop(dir.path());
    Timing t;
    int lines = 0;
    char c = 0;
    while (lines < 10 && ::read(child.out, &c, 1) == 1) {
      if (c != '\n') continue;
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      if (++lines == 1) t.firstUs = static_cast<long>(us.count());
      t.tenthUs = static_cast<long>(us.count());
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.out);
    runs.push_back(t);
  }
  std::sort(runs.begin(), runs.end(), [](const Timing& a, const Timing& b) { return a.tenthUs < b.tenthUs; });
  Timing t = runs[1];
  t.firstUs = std::max(t.firstUs, 100L);
  t.tenthUs = std::max(t.tenthUs, t.firstUs + 100);
  return t;
}

TEST(CrashKill, EveryKillLeavesTheLastSavedStateOrTheNextOne) {
  const int kills = killCount();
  ScratchDir dir(killBase());
  std::mt19937 random(20260101u);
  // A quarter of the kills land in the writer's start-up (cleaning up, loading), the rest over its
  // first twenty or so saves, and now and then one much later.
  const Timing timing = measureWriter();
  std::uniform_int_distribution<long> startupUs(0, timing.firstUs);
  std::uniform_int_distribution<long> savingUs(timing.firstUs, timing.firstUs + 2 * (timing.tenthUs - timing.firstUs));
  std::uniform_int_distribution<int> quarter(0, 3);
  std::int32_t progressBefore = 0, prefsBefore = 0;
  std::set<std::string> tempsBefore;
  int lost = 0, corrupt = 0, resets = 0, midSave = 0, advanced = 0;
  for (int i = 0; i < kills; ++i) {
    const Child child = startLoop(dir.path());
    const long delay = quarter(random) == 0 ? startupUs(random) : savingUs(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay + (i % 50 == 0 ? 10 * timing.tenthUs : 0)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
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
    const bool whole =
        *progress >= progressLow && *progress <= progressLow + 1 && *prefs >= prefsLow && *prefs <= *progress;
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
  const RunResult last =
      run({writerPath(), "save", dir.path().string(), std::to_string(progressBefore + 1)}, dir.path());
  EXPECT_EQ(last.exitCode, 0) << last.err;
  EXPECT_EQ(dir.names(), kCleanNames);
  EXPECT_EQ(progressState(dir.path()), progressBefore + 1);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(resets, 0);
  // The kills landed where it matters: states went on advancing and many kills hit a save. The
  // writer's timing is measured once, so on a machine whose load changes during the run fewer
  // kills than planned land after a save; a tenth is still plenty and keeps the check meaningful.
  EXPECT_GT(advanced, kills / 10);
  EXPECT_GT(midSave, 0);
  std::printf("data in %s, first save after %ld us, tenth after %ld us; ", killBase().c_str(), timing.firstUs,
              timing.tenthUs);
  std::printf(
      "kills %d, killed mid-save (temporary left behind) %d, kills after new progress %d, final state %d, "
      "lost %d, corrupt %d, reset %d\n",
      kills, midSave, advanced, progressBefore, lost, corrupt, resets);
}

}  // namespace
