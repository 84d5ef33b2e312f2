#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// The one rule: a file is only ever replaced by renaming a complete, fsynced temporary file over it
// (or, keeping a backup, renaming the old file to the backup first). A crash, a kill or a failing
// call at any point therefore leaves the old state or the new one, never a mix and never nothing.
// The temporary lives in the target's own directory (rename is only atomic within one file system)
// under a name that `removeLeftoverTempsIn` recognises, so what a killed writer left behind is
// cleaned up at the next start. Every call reaches the operating system
// through engine::fileSystem() (file_system.h), which tests replace with a disk that loses power.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes`: temp file, write everything, fsync, close, rename over the target,
// fsync the directory. Missing parent directories are created. On failure before the rename the
// temporary is removed and the old file is untouched; `error` (when given) says which step failed
// and why. A failing directory fsync comes after the rename: the new bytes are in place but their
// durability is not known, so that is still reported as a failure.
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                                   std::string* error = nullptr);

// The backup that replaceKeepingBackup keeps of `file`: "<name>.bak" beside it.
[[nodiscard]] std::filesystem::path backupPathFor(const std::filesystem::path& file);

// Replaces `file` as writeFileAtomic does and keeps the file it replaces as its backup: the whole
// new temporary is fsynced first, then the old file is renamed to the backup (never opened for
// writing) and the temporary renamed in, then the directory fsynced. A crash between the two renames
// leaves no file but the backup, which the loaders take (the last state saved). When there was no
// file, the backup stays as it was.
[[nodiscard]] bool replaceKeepingBackup(const std::filesystem::path& file, std::string_view bytes,
                                        std::string* error = nullptr);

// Deletes `file`; a file that is not there counts as deleted.
[[nodiscard]] bool removeFile(const std::filesystem::path& file, std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, Unreadable };

struct FileContents {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;   // the whole file when status is Ok
  std::string reason;  // why it could not be read, otherwise

  [[nodiscard]] bool ok() const { return status == ReadStatus::Ok; }
};

// The largest state file (progress, preferences, records) the game reads. Ours are a few kilobytes; a
// bigger one is damaged or not ours, and reading, parsing and rewriting it would stall the start.
inline constexpr std::size_t kMaxStateFileBytes = std::size_t{1} << 20;

// Reads a whole regular file. Missing: nothing at the path. Unreadable: something is there but it is
// not a regular file (a directory, a pipe...), it holds more than `maxBytes`, or opening/reading it
// failed. Never blocks on a pipe.
[[nodiscard]] FileContents readWholeFile(const std::filesystem::path& file,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));

// Removes every temporary of an interrupted `writeFileAtomic` in `dir`, whatever file it was for.
// Only the process that owns the directory may call it (see DataDirLock): another copy's save in
// progress would lose its temporary. Returns how many were removed.
int removeLeftoverTempsIn(const std::filesystem::path& dir);

// The prefix of the temporary files of `file` (".name.tmp-"), for tests and tools.
[[nodiscard]] std::string tempPrefixFor(const std::filesystem::path& file);

// Moves a damaged file out of the way, keeping it for inspection: renames it to
// "<name>.broken-<UTC time>" (with "-2", "-3"... when that name is taken). Returns the new path, or
// nothing with `error` set when the rename failed.
[[nodiscard]] std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                             std::string* error = nullptr);

}  // namespace engine
