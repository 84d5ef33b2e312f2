#pragma once
// The operating-system calls of the file layer (atomic_file), behind one interface. The game uses
// the real one; a test puts a simulated disk in its place (tests/reliability/simulated_disk.h) that can
// lose power at any call and keeps only what an fsync had made durable, which a real process
// killed with SIGKILL cannot show (the page cache survives it).
//
// The calls mirror POSIX: they return what the POSIX call returns and set errno on failure, so the
// file layer reads the same with either. Only the file layer calls them.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const char* path, int flags, mode_t mode) = 0;
  // mkostemp(templ, O_CLOEXEC): creates a new file, filling in the template's trailing XXXXXX.
  virtual int makeTemp(char* templ) = 0;
  virtual ssize_t read(int fd, void* buffer, size_t size) = 0;
  virtual ssize_t write(int fd, const void* bytes, size_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int lstat(const char* path, struct stat* st) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int mkdir(const char* path, mode_t mode) = 0;
  // The names in a directory ("." and ".." left out); -1 with errno when it cannot be read.
  virtual int list(const char* dir, std::vector<std::string>& names) = 0;
};

// The file system the file layer uses now.
[[nodiscard]] FileSystem& fileSystem();
// Puts `fs` in place of the real one (tests); null puts the real one back. Not owned.
void setFileSystem(FileSystem* fs);

}  // namespace engine
