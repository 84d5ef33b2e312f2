#include "engine/serial/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/serial/file_system.h"

namespace engine {
namespace {

std::string errnoText(int err) {
  return std::error_code(err, std::generic_category()).message();
}

void setError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

FileSystem& os() {
  return fileSystem();
}

// close() that is not retried on EINTR: on Linux the descriptor is gone either way.
int closeOnce(int fd) {
  return os().close(fd);
}

// Writes all of `bytes`, going on after short writes and interrupted calls. A write that makes no
// progress several times in a row is treated as a failure rather than spinning forever.
bool writeAll(int fd, std::string_view bytes, int* err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int stalls = 0;
  while (left > 0) {
    const ssize_t n = os().write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      if (++stalls > 16) {
        *err = EIO;
        return false;
      }
      continue;
    }
    stalls = 0;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int fsyncRetry(int fd) {
  int r = 0;
  do {
    r = os().fsync(fd);
  } while (r != 0 && errno == EINTR);
  return r;
}

std::filesystem::path directoryOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool isRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  return os().lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p through the file layer's calls.
bool makeDirectories(const std::filesystem::path& dir, std::string* error) {
  struct stat st {};
  if (os().lstat(dir.c_str(), &st) == 0 || errno != ENOENT) {
    const int err = errno;
    if (S_ISDIR(st.st_mode)) return true;
    setError(error,
             fmt::format("cannot create directory {}: {}", dir.string(), errnoText(st.st_mode != 0 ? ENOTDIR : err)));
    return false;
  }
  if (dir.has_parent_path() && dir.parent_path() != dir && !makeDirectories(dir.parent_path(), error)) return false;
  if (os().mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    setError(error, fmt::format("cannot create directory {}: {}", dir.string(), errnoText(errno)));
    return false;
  }
  return true;
}

// A complete, fsynced and closed temporary beside `file`, holding `bytes`; its path, or nothing
// (with `error` set and no temporary left) when a step failed.
std::optional<std::string> writeTemporary(const std::filesystem::path& file, std::string_view bytes,
                                          std::string* error) {
  const std::filesystem::path dir = directoryOf(file);
  if (!makeDirectories(dir, error)) return std::nullopt;

  std::string tempPath = (dir / (tempPrefixFor(file) + "XXXXXX")).string();
  std::vector<char> templ(tempPath.begin(), tempPath.end());
  templ.push_back('\0');
  const int fd = os().makeTemp(templ.data());
  if (fd < 0) {
    setError(error, fmt::format("cannot create a temporary file in {}: {}", dir.string(), errnoText(errno)));
    return std::nullopt;
  }
  tempPath.assign(templ.data());

  auto fail = [&](const char* step, int err) -> std::optional<std::string> {
    os().unlink(tempPath.c_str());
    setError(error, fmt::format("{} {} failed: {}", step, tempPath, errnoText(err)));
    return std::nullopt;
  };

  // mkstemp makes the file 0600; ours is as readable as any other file the user creates.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  os().fchmod(fd, 0666 & ~mask);

  int err = 0;
  if (!writeAll(fd, bytes, &err)) {
    closeOnce(fd);
    return fail("write to", err);
  }
  // Only a temporary whose bytes are known to be on disk may replace the file. After a failed fsync
  // the page cache may hold pages the kernel has already given up on, so the whole file is written
  // again next time instead of trusting what this one holds.
  if (fsyncRetry(fd) != 0) {
    err = errno;
    closeOnce(fd);
    return fail("fsync of", err);
  }
  if (closeOnce(fd) != 0) return fail("close of", errno);
  return tempPath;
}

// Makes the renames in `dir` durable.
bool syncDirectory(const std::filesystem::path& dir, std::string* error) {
  const int dirFd = os().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd < 0) {
    setError(error, fmt::format("open of directory {} failed: {}", dir.string(), errnoText(errno)));
    return false;
  }
  if (fsyncRetry(dirFd) != 0) {
    const int err = errno;
    closeOnce(dirFd);
    setError(error, fmt::format("fsync of directory {} failed: {}", dir.string(), errnoText(err)));
    return false;
  }
  if (closeOnce(dirFd) != 0) {
    setError(error, fmt::format("close of directory {} failed: {}", dir.string(), errnoText(errno)));
    return false;
  }
  return true;
}

bool renameInto(const std::string& temp, const std::filesystem::path& file, std::string* error) {
  if (os().rename(temp.c_str(), file.c_str()) == 0) return true;
  const int err = errno;
  os().unlink(temp.c_str());
  setError(error, fmt::format("rename of {} over {} failed: {}", temp, file.string(), errnoText(err)));
  return false;
}

}  // namespace

std::string tempPrefixFor(const std::filesystem::path& file) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + name in release builds.
  std::string prefix(".");
  prefix += file.filename().string();
  prefix += ".tmp-";
  return prefix;
}

std::filesystem::path backupPathFor(const std::filesystem::path& file) {
  std::filesystem::path backup = file;
  backup += ".bak";
  return backup;
}

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  const auto temp = writeTemporary(file, bytes, error);
  return temp && renameInto(*temp, file, error) && syncDirectory(directoryOf(file), error);
}

bool replaceKeepingBackup(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  const auto temp = writeTemporary(file, bytes, error);
  if (!temp) return false;
  const std::filesystem::path backup = backupPathFor(file);
  // The file now in place becomes the backup, by rename: it is never opened for writing. Between
  // the two renames there is no file, only the backup and the temporary; a load that finds no file
  // takes the backup, so a crash there gives back this state, the last one saved.
  // Only a regular file is kept: whatever else stands in the file's place is left for the rename to
  // refuse, as a plain replace would.
  const bool hadFile = isRegularFile(file);
  if (hadFile && os().rename(file.c_str(), backup.c_str()) != 0) {
    const int err = errno;
    os().unlink(temp->c_str());
    setError(error, fmt::format("rename of {} to {} failed: {}", file.string(), backup.string(), errnoText(err)));
    return false;
  }
  if (!renameInto(*temp, file, error)) {
    // Put the previous file back where it was, so that the next load does not have to.
    if (hadFile) os().rename(backup.c_str(), file.c_str());
    return false;
  }
  return syncDirectory(directoryOf(file), error);
}

bool removeFile(const std::filesystem::path& file, std::string* error) {
  if (os().unlink(file.c_str()) == 0 || errno == ENOENT) return true;
  setError(error, fmt::format("cannot delete {}: {}", file.string(), errnoText(errno)));
  return false;
}

FileContents readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
  FileContents out;
  struct stat st {};
  if (os().lstat(file.c_str(), &st) != 0 && errno == ENOENT) {
    out.status = ReadStatus::Missing;
    out.reason = "no such file";
    return out;
  }
  out.status = ReadStatus::Unreadable;
  // O_NONBLOCK so that a pipe put in the file's place cannot hang the game at start-up.
  const int fd = os().open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      // A dangling symbolic link: there is no file to read.
      out.status = ReadStatus::Missing;
      out.reason = "no such file";
    } else {
      out.reason = errnoText(err);
    }
    return out;
  }
  if (os().fstat(fd, &st) != 0) {
    out.reason = errnoText(errno);
    closeOnce(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.reason = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
    closeOnce(fd);
    return out;
  }
  const auto tooLarge = [&] {
    out.reason = fmt::format("larger than {} bytes", maxBytes);
    closeOnce(fd);
    return out;
  };
  if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = os().read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.reason = errnoText(errno);
      closeOnce(fd);
      return out;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return tooLarge();
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  closeOnce(fd);
  out.status = ReadStatus::Ok;
  out.bytes = std::move(bytes);
  out.reason.clear();
  return out;
}

int removeLeftoverTempsIn(const std::filesystem::path& dir) {
  int removed = 0;
  std::vector<std::string> names;
  if (os().list(dir.c_str(), names) != 0) return 0;
  for (const std::string& name : names) {
    // ".<name>.tmp-XXXXXX", as mkostemp fills in the template of writeFileAtomic.
    const std::size_t mark = name.rfind(".tmp-");
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 || name.size() - mark != 11)
      continue;
    const std::filesystem::path entry = dir / name;
    struct stat st {};
    if (os().lstat(entry.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && os().unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = file.filename().string() + ".broken-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path target = file.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
    struct stat st {};
    if (os().lstat(target.c_str(), &st) == 0) continue;
    if (os().rename(file.c_str(), target.c_str()) != 0) {
      setError(error, fmt::format("cannot move {} aside: {}", file.string(), errnoText(errno)));
      return std::nullopt;
    }
    return target;
  }
  setError(error, fmt::format("cannot move {} aside: too many damaged copies", file.string()));
  return std::nullopt;
}

}  // namespace engine
