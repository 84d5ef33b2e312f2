// Fails, one at a time, every call that a save makes on the data directory and its temporaries
// (openat, write, fsync, close, rename), with strace's fault injection: once as an EIO error and once
// as a SIGKILL at that call. libfiu adds short writes and failing calls at random. After every fault:
// each file is byte for byte its old self or the whole new state, a file left old has its error in
// the log (no failure passes for success), a temporary whose fsync failed is never renamed in, and
// the next start removes every temporary and saves normally.
#include <signal.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/rewards/timed_rewards.h"

#include "tests/reliability/reliability_support.h"

namespace {

using namespace reliability;

constexpr const char* kProgressError = "[error] Could not save progress to ";
constexpr const char* kPrefsError = "[error] Could not save preferences to ";

struct Files {
  std::string progress;
  std::string prefs;
  bool operator==(const Files&) const = default;
};

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes of the old state (1) and of the state each faulty save tries to write (2).
    prepareOld();
    old_ = current();
    const RunResult r = run({writerPath(), "save", data_.path().string(), "2"}, work_.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    new_ = current();
    ASSERT_NE(old_.progress, new_.progress);
  }

  void prepareOld() {
    data_.clear();
    const RunResult r = run({writerPath(), "save", data_.path().string(), "1"}, work_.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  [[nodiscard]] Files current() const {
    return {loadedFile(data_.path(), zelko_SaveLoad::kFileName).bytes,
            loadedFile(data_.path(), engine::Preferences::kFileName).bytes};
  }

  // Checks what one faulty run left, then that the next start cleans up and saves state 3.
  void checkAfterFault(const std::string& what, const RunResult& r, bool killed, bool fsyncOfTemp,
                       const std::string& tempOf) {
    const Files now = current();
    const bool progressOld = now.progress == old_.progress;
    const bool prefsOld = now.prefs == old_.prefs;
    EXPECT_TRUE(progressOld || now.progress == new_.progress) << what << ": progress file is neither state";
    EXPECT_TRUE(prefsOld || now.prefs == new_.prefs) << what << ": preference file is neither state";
    if (killed) {
      EXPECT_EQ(r.signal, SIGKILL) << what;
    } else {
      EXPECT_EQ(r.signal, 0) << what << ": " << r.err;
      if (progressOld) {
        EXPECT_NE(r.err.find(kProgressError), std::string::npos) << what << ": silent failure";
      }
      if (prefsOld) {
        EXPECT_NE(r.err.find(kPrefsError), std::string::npos) << what << ": silent failure";
      }
      EXPECT_EQ(r.exitCode == 0, r.err.find("[error]") == std::string::npos) << what;
      if (fsyncOfTemp) {
        EXPECT_TRUE(tempOf == "progress" ? progressOld : prefsOld) << what << ": renamed in after a failed fsync";
      }
    }
    const RunResult next = run({writerPath(), "save", data_.path().string(), "3"}, work_.path());
    EXPECT_EQ(next.exitCode, 0) << what << ": the next save failed: " << next.err;
    EXPECT_EQ(data_.names(), kCleanNames) << what;
    EXPECT_EQ(progressState(data_.path()), 3) << what;
    EXPECT_EQ(preferenceState(data_.path()), 3) << what;
  }

  ScratchDir data_;
  ScratchDir work_;
  Files old_;
  Files new_;
};

struct Call {
  std::string syscall;
  int nth = 0;  // among all calls of that syscall by the process, from 1
  std::string line;
};

// The calls of one start and save of state 2 over state 1 that touch the data directory or a
// temporary. The reads of the files themselves are left out: a file that cannot be read is moved
// aside by rule, which the broken-file tests cover.
std::vector<Call> saveCalls(const fs::path& data, const fs::path& work,
                            const std::vector<std::string>& writerArgs = {"save", "", "2"}) {
  const fs::path trace = work / "trace.txt";
  std::vector<std::string> argv = {
      "strace", "-f", "-qq", "-y", "-o", trace.string(), "-e", "trace=openat,write,fsync,close,rename", writerPath()};
  for (const std::string& a : writerArgs) argv.push_back(a.empty() ? data.string() : a);
  const RunResult r = run(underTool(argv), work);
  if (r.exitCode != 0) return {};
  std::istringstream lines(engine::readWholeFile(trace).bytes);
  std::map<std::string, int> seen;
  std::vector<Call> calls;
  const std::string dirArg = "\"" + data.string() + "\"";
  const std::string dirFd = "<" + data.string() + ">";
  for (std::string line; std::getline(lines, line);) {
    std::size_t start = line.find_first_not_of("0123456789 ");
    if (start == std::string::npos) continue;
    const std::size_t paren = line.find('(', start);
    if (paren == std::string::npos) continue;
    const std::string name = line.substr(start, paren - start);
    const int nth = ++seen[name];
    // strace -y prints descriptors with their paths ("3</data/dir>"), so the directory's own
    // descriptor and the temporaries' are told apart from the reads of the files themselves.
    const bool ours = line.find(".tmp-") != std::string::npos || line.find(dirArg) != std::string::npos ||
                      line.find(dirFd) != std::string::npos;
    if (ours) calls.push_back({name, nth, line.substr(start, 160)});
  }
  return calls;
}

TEST_F(FaultInjection, EveryCallOfASaveFailingOrKilledWithStrace) {
  if (!haveTool("strace")) GTEST_SKIP() << "strace is not installed (scripts/bootstrap installs it)";
  prepareOld();
  const std::vector<Call> calls = saveCalls(data_.path(), work_.path());
  if (calls.empty()) GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?)";
  std::map<std::string, int> perSyscall;
  int faults = 0;
  for (const Call& c : calls) {
    ++perSyscall[c.syscall];
    const bool fsyncOfTemp = c.syscall == "fsync" && c.line.find(".tmp-") != std::string::npos;
    const std::string tempOf = c.line.find(".progress.json.tmp-") != std::string::npos ? "progress" : "preferences";
    for (const bool kill : {false, true}) {
      prepareOld();
      const std::string rule =
          "inject=" + c.syscall + (kill ? ":signal=KILL" : ":error=EIO") + ":when=" + std::to_string(c.nth);
      const RunResult r = run(underTool({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + c.syscall, "-e",
                                         rule, writerPath(), "save", data_.path().string(), "2"}),
                              work_.path());
      checkAfterFault(rule + " on " + c.line, r, kill, fsyncOfTemp && !kill, tempOf);
      ++faults;
    }
  }
  // A save is at least: create, write, fsync, close and rename the temporary, open, fsync and close
  // the directory; for two files.
  EXPECT_GE(perSyscall["fsync"], 4);
  EXPECT_GE(perSyscall["rename"], 2);
  std::printf("strace: %d fault points of a save (", static_cast<int>(calls.size()));
  for (const auto& [name, n] : perSyscall) std::printf(" %s %d", name.c_str(), n);
  std::printf(" ), %d faults injected (EIO and SIGKILL at each)\n", faults);
}

// A timed reward's claim writes two files: the prize into the progress file, the claim time (which
// uses up the spin) into the preference store. Killed at any write, fsync or rename of either, it
// leaves the prize paid or the spin still offered; a call that fails is reported.
TEST(ClaimFaults, EveryCallOfAClaimLeavesThePrizePaidOrTheSpinOffered) {
  if (!haveTool("strace")) GTEST_SKIP() << "strace is not installed (scripts/bootstrap installs it)";
  ScratchDir data;
  ScratchDir work;
  constexpr std::int32_t kBefore = 100;
  auto prepare = [&] {
    data.clear();
    const RunResult r = run({writerPath(), "save", data.path().string(), std::to_string(kBefore)}, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  };
  auto coins = [&]() -> std::int32_t {
    // What the next start loads: the file, or the last good copy when a kill fell between the renames.
    const auto doc = nlohmann::json::parse(loadedFile(data.path(), zelko_SaveLoad::kFileName).bytes, nullptr, false);
    return doc.is_object() && doc.contains("Coins") ? doc["Coins"].get<std::int32_t>() : -1;
  };
  auto spinUsed = [&] {
    const auto doc =
        nlohmann::json::parse(loadedFile(data.path(), engine::Preferences::kFileName).bytes, nullptr, false);
    return doc.is_object() && doc.contains(sdk::rewards::TimedRewards::kDefaultStorageKey);
  };
  prepare();
  const std::vector<Call> calls = saveCalls(data.path(), work.path(), {"claim", ""});
  if (calls.empty()) GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?)";
  ASSERT_EQ(coins(), kBefore + reliability::kClaimPrize) << "the claim itself pays";
  ASSERT_TRUE(spinUsed());
  int renames = 0;
  for (const Call& c : calls) {
    renames += c.syscall == "rename" ? 1 : 0;
    for (const bool kill : {false, true}) {
      prepare();
      const std::string rule =
          "inject=" + c.syscall + (kill ? ":signal=KILL" : ":error=EIO") + ":when=" + std::to_string(c.nth);
      const RunResult r = run(underTool({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + c.syscall, "-e",
                                         rule, writerPath(), "claim", data.path().string()}),
                              work.path());
      const std::string what = rule + " on " + c.line;
      const bool paid = coins() == kBefore + reliability::kClaimPrize;
      EXPECT_TRUE(paid || coins() == kBefore) << what << ": coins " << coins();
      if (kill) {
        EXPECT_EQ(r.signal, SIGKILL) << what;
        EXPECT_TRUE(paid || !spinUsed()) << what << ": the spin is used up and its prize lost";
      } else {
        // A failed save is reported; the balance in memory still holds the prize.
        EXPECT_TRUE((paid || !spinUsed()) || r.err.find("[error]") != std::string::npos) << what << ": silent loss";
      }
    }
  }
  EXPECT_GE(renames, 2) << "both files are written";
}

TEST_F(FaultInjection, ShortWritesAndRandomFailuresWithLibfiu) {
  if (!haveTool("fiu-run")) GTEST_SKIP() << "fiu-run is not installed (scripts/bootstrap installs fiu-utils)";
  struct Case {
    std::string command;
    int runs;
    bool mustSucceed;
  };
  const std::vector<Case> cases = {
      // Every write is cut short at a random length; the save must go on until all is written.
      {"enable name=posix/io/rw/write/reduce", 20, true},
      {"enable_random name=posix/io/rw/write/reduce,probability=0.5", 20, true},
      {"enable_random name=posix/io/rw/write,probability=0.3,failinfo=5", 30, false},
      {"enable_random name=posix/io/rw/write,probability=0.3,failinfo=28", 10, false},
      {"enable name=posix/io/sync/fsync,failinfo=5", 2, false},
      {"enable_random name=posix/io/sync/fsync,probability=0.5,failinfo=5", 10, false},
      {"enable name=posix/io/dir/rename,failinfo=5", 2, false},
  };
  // The preload library must work with this build at all (it does not under AddressSanitizer, whose
  // runtime must come first), or its faults would be its own.
  prepareOld();
  const RunResult plain =
      run(underTool({"fiu-run", "-x", writerPath(), "save", data_.path().string(), "2"}), work_.path());
  if (plain.exitCode != 0) {
    GTEST_SKIP() << "fiu-run's preload library does not work with this build (exit " << plain.exitCode << ", signal "
                 << plain.signal << ")";
  }
  int runs = 0;
  for (const Case& c : cases) {
    for (int i = 0; i < c.runs; ++i) {
      prepareOld();
      const RunResult r =
          run(underTool({"fiu-run", "-x", "-c", c.command, writerPath(), "save", data_.path().string(), "2"}),
              work_.path());
      if (c.mustSucceed) {
        EXPECT_EQ(r.exitCode, 0) << c.command << ": " << r.err;
        EXPECT_EQ(current(), new_) << c.command;
      }
      checkAfterFault(c.command + " run " + std::to_string(i), r, false, false, "");
      ++runs;
    }
  }
  std::printf("libfiu: %d faulty runs\n", runs);
}

}  // namespace
