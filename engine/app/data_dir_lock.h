#pragma once
// One copy of the game owns a data directory at a time. Two copies on one directory would each
// save from their own stale record, the later save silently undoing the other's progress, and one
// copy's start would clear away the other's save in progress. So the game takes an advisory lock
// on a file in the data directory before it reads anything there and holds it for the whole run;
// a second copy finds it taken and stops before touching anything.
//
// The rules:
//   - `acquire` comes before any read or write in the directory, and the lock lives until the
//     process ends (or `release`): the kernel drops it when the process dies, however it dies;
//   - only the holder clears away temporaries left by a save that was cut short (`acquire` does it
//     once, right after taking the lock), so a copy can never delete another's save in progress;
//   - the lock file itself stays: deleting it would let a third copy lock a new file while the
//     holder still holds the old one.
// On desktop systems the lock is flock(2) on "drivetime.lock". A platform without flock supplies
// its own `lockDirectory` in data_dir_lock.cpp (the browser: one tab per origin).
#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "drivetime.lock";

  enum class Result {
    Acquired,  // this process now owns the directory
    Taken,     // another process holds it: the game is already running on this directory
    Failed,    // the lock file could not be opened or locked; `error` says why
  };

  // Takes the lock on `dir` (which must exist) and clears away leftover temporaries. Taking the lock
  // that this process already holds on the same directory succeeds again.
  [[nodiscard]] static Result acquire(const std::filesystem::path& dir, std::string* error = nullptr);
  // True while this process holds the lock on `dir`.
  [[nodiscard]] static bool heldFor(const std::filesystem::path& dir);
  // Gives the lock up (tests; the game keeps it until it exits).
  static void release();
};

}  // namespace engine
