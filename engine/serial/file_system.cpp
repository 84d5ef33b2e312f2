#include "engine/serial/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int makeTemp(char* templ) override { return ::mkostemp(templ, O_CLOEXEC); }
  ssize_t read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
  ssize_t write(int fd, const void* bytes, size_t size) override { return ::write(fd, bytes, size); }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  int mkdir(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  int list(const char* dir, std::vector<std::string>& names) override {
    DIR* d = ::opendir(dir);
    if (d == nullptr) return -1;
    names.clear();
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return 0;
  }
};

PosixFileSystem& posix() {
  static PosixFileSystem fs;
  return fs;
}

FileSystem*& current() {
  static FileSystem* fs = nullptr;
  return fs;
}

}  // namespace

FileSystem& fileSystem() {
  return current() != nullptr ? *current() : posix();
}

void setFileSystem(FileSystem* fs) {
  current() = fs;
}

}  // namespace engine
