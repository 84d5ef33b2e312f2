#include "engine/app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"

#ifdef __EMSCRIPTEN__
extern "C" int drivetime_web_holds_lock();  // web/library_drivetime.js
#endif

namespace engine {
namespace {

struct Held {
  int fd = -1;
  std::filesystem::path dir;
};

Held& held() {
  static Held h;
  return h;
}

std::string errnoText(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// The platform's lock: a descriptor that holds it, or -1 with `err` (EWOULDBLOCK when another
// process has it). O_CLOEXEC: a link opener started from the game must not inherit the lock.
int lockDirectory(const std::filesystem::path& dir, int* err) {
#ifdef __EMSCRIPTEN__
  // In a browser every tab of the origin shares one data directory, and a file lock there binds
  // only this page. The page takes the origin's Web Lock before the program starts (web/loader.js);
  // without it another tab owns the saved data.
  if (drivetime_web_holds_lock() == 0) {
    *err = EWOULDBLOCK;
    return -1;
  }
#endif
  const std::filesystem::path file = dir / DataDirLock::kFileName;
  // Never follows a link and never blocks: whatever is put in the lock file's place is refused, not
  // waited on or written through.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *err = EINVAL;
    ::close(fd);
    return -1;
  }
  int r = 0;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    *err = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DataDirLock::Result DataDirLock::acquire(const std::filesystem::path& dir, std::string* error) {
  Held& h = held();
  if (h.fd >= 0 && h.dir == dir) return Result::Acquired;
  release();
  int err = 0;
  const int fd = lockDirectory(dir, &err);
  if (fd < 0) {
    if (err == EWOULDBLOCK) return Result::Taken;
    if (error != nullptr) {
      *error = fmt::format("cannot lock {}: {}", (dir / kFileName).string(), errnoText(err));
    }
    return Result::Failed;
  }
  h.fd = fd;
  h.dir = dir;
  if (const int removed = removeLeftoverTempsIn(dir); removed > 0) {
    log::info("Removed {} temporary file(s) left by an interrupted save in {}", removed, dir.string());
  }
  return Result::Acquired;
}

bool DataDirLock::heldFor(const std::filesystem::path& dir) {
  const Held& h = held();
  return h.fd >= 0 && h.dir == dir;
}

void DataDirLock::release() {
  Held& h = held();
  if (h.fd >= 0) ::close(h.fd);
  h.fd = -1;
  h.dir.clear();
}

}  // namespace engine
