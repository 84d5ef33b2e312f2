#pragma once
// Helpers of the reliability tests: scratch data directories, running the writer process (or a
// tool wrapped around it) with its output captured, and reading back what a data directory holds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/preferences.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/sha256.h"
#include "game/progress/zelko_save_load.h"
#include "tests/reliability/persist_state.h"

extern char** environ;  // NOLINT: POSIX

namespace reliability {

namespace fs = std::filesystem;

inline std::string writerPath() {
  return DRIVETIME_PERSIST_WRITER;
}

// A directory that removes itself. `base` picks the file system (the disk by default: these tests
// are about what reaches it).
class ScratchDir {
 public:
  explicit ScratchDir(const fs::path& base = fs::temp_directory_path()) {
    std::string templ = (base / "drivetime-rel-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }
  [[nodiscard]] fs::path operator/(const std::string& name) const { return path_ / name; }

  void clear() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path_, ec)) fs::remove_all(e.path(), ec);
  }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  fs::path path_;
};

struct RunResult {
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// Runs argv[0] (looked up in PATH) and waits for it, standard output and error captured in files so
// that no pipe can fill up.
inline RunResult run(const std::vector<std::string>& argv, const fs::path& scratch) {
  const fs::path outFile = scratch / "run.out";
  const fs::path errFile = scratch / "run.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  RunResult r;
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    r.err = "cannot start " + argv[0];
    return r;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = engine::readWholeFile(outFile).bytes;
  r.err = engine::readWholeFile(errFile).bytes;
  fs::remove(outFile);
  fs::remove(errFile);
  return r;
}

// Runs a tool around the writer with the sanitizers told what they cannot do there: LeakSanitizer
// does not work under ptrace (strace), and a preloaded fault library comes before the ASan runtime.
inline std::vector<std::string> underTool(std::vector<std::string> argv) {
  const char* existing = std::getenv("ASAN_OPTIONS");
  std::string options = existing != nullptr ? std::string(existing) + ":" : std::string();
  options += "detect_leaks=0:verify_asan_link_order=0";
  argv.insert(argv.begin(), {"env", "ASAN_OPTIONS=" + options});
  return argv;
}

inline bool haveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    const std::size_t end = p.find(':', start);
    const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The state k that the progress file in `dir` holds, when it is a whole, correctly stamped state
// record; nothing (with `why`) otherwise.
// The bytes that the next start loads for `name`: the file, or its last good copy when a save was
// cut off between renaming the file to the backup and renaming the new one in.
inline engine::FileContents loadedFile(const fs::path& dir, const std::string& name) {
  engine::FileContents file = engine::readWholeFile(dir / name);
  if (file.status == engine::ReadStatus::Missing) file = engine::readWholeFile(engine::backupPathFor(dir / name));
  return file;
}

// What a data directory holds after a clean start and save: the game's own files, no temporary.
inline const std::vector<std::string> kCleanNames{"drivetime.lock", "preferences.json", "preferences.json.bak",
                                                  "progress.json", "progress.json.bak"};

inline std::optional<std::int32_t> progressState(const fs::path& dir, std::string* why = nullptr, int extraCars = 0) {
  auto fail = [&](std::string text) -> std::optional<std::int32_t> {
    if (why != nullptr) *why = std::move(text);
    return std::nullopt;
  };
  const engine::FileContents file = loadedFile(dir, zelko_SaveLoad::kFileName);
  if (!file.ok()) return fail("progress file: " + file.reason);
  SaveData record;
  std::string error;
  if (!record.OverwriteFromJson(file.bytes, &error)) return fail("progress file: " + error);
  const SaveData copy(record.FirstTime, record.isRated, record.Level, record.Coins, record.Cars, record.IsSoundOn);
  if (engine::sha256Hex(copy.ToJson()) != record.hashOfSaveData) return fail("progress file: digest mismatch");
  if (record.Coins == 0 && record == [&] {
        SaveData d;
        d.hashOfSaveData = record.hashOfSaveData;
        return d;
      }()) {
    return 0;
  }
  if (!isState(record, record.Coins, extraCars)) return fail("progress file: not a whole state");
  return record.Coins;
}

// The state k that the preference file in `dir` holds; 0 for a file without it, nothing when the
// file is missing or broken.
inline std::optional<std::int32_t> preferenceState(const fs::path& dir, std::string* why = nullptr) {
  const engine::FileContents file = loadedFile(dir, engine::Preferences::kFileName);
  if (!file.ok()) {
    if (why != nullptr) *why = "preference file: " + file.reason;
    return std::nullopt;
  }
  const auto doc = nlohmann::json::parse(file.bytes, nullptr, false);
  if (!doc.is_object()) {
    if (why != nullptr) *why = "preference file: not a JSON object";
    return std::nullopt;
  }
  const auto it = doc.find(kStateKey);
  if (it == doc.end()) return 0;
  if (!it->is_number_integer()) {
    if (why != nullptr) *why = "preference file: state is not an integer";
    return std::nullopt;
  }
  return it->get<std::int32_t>();
}

}  // namespace reliability
