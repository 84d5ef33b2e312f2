#pragma once
// A disk in memory behind the file layer's seam (engine::FileSystem) that can lose power. It keeps
// two states of everything: what the process sees, and what is durable. A file's bytes become
// durable at an fsync of the file; a directory's entries (created, renamed, unlinked names) at an
// fsync of the directory. When the power goes, at a chosen call, the disk keeps only what was
// durable, and for the directory operations not yet made durable it offers every prefix of them in
// order (a journaling file system commits them in order, any number of them may have made it),
// each as a separate image to boot from. Every later call of the lost process fails with EIO.
//
// One directory holds the files (the data directory); that is all the file layer needs.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/file_system.h"

namespace reliability {

class SimulatedDisk final : public engine::FileSystem {
 public:
  // What a boot finds: file name to bytes.
  using Image = std::map<std::string, std::string>;

  SimulatedDisk(std::string dir, const Image& image) : dir_(std::move(dir)) {
    for (const auto& [name, bytes] : image) {
      const int ino = newInode();
      inodes_[ino].data = inodes_[ino].durable = bytes;
      entries_[name] = durableEntries_[name] = ino;
    }
  }

  // The power goes at call `step` (counted from 0, every call of the seam is one).
  void cutPowerAt(long step) { cutAt_ = step; }
  [[nodiscard]] long steps() const { return steps_; }
  [[nodiscard]] bool lostPower() const { return dead_; }

  // What may be found after the power went (or, when it did not, after the last call): one image per
  // prefix of the directory operations that were not yet durable.
  [[nodiscard]] std::vector<Image> bootImages() const {
    if (!dead_) return imagesNow();
    return images_;
  }
  // What the process sees now (no power cut).
  [[nodiscard]] Image visible() const {
    Image out;
    for (const auto& [name, ino] : entries_) out[name] = inodes_.at(ino).data;
    return out;
  }

  // ---- engine::FileSystem ---------------------------------------------------------------------------
  int open(const char* path, int flags, mode_t /*mode*/) override {
    if (!alive()) return fail(EIO);
    if (path == dir_) return openFd(0, true);
    const std::string name = nameIn(path);
    if (name.empty()) return fail(ENOENT);
    if (auto it = entries_.find(name); it != entries_.end()) {
      if ((flags & O_CREAT) && (flags & O_EXCL)) return fail(EEXIST);
      if (flags & O_TRUNC) inodes_[it->second].data.clear();
      return openFd(it->second, false);
    }
    if (!(flags & O_CREAT)) return fail(ENOENT);
    return openFd(link(name), false);
  }
  int makeTemp(char* templ) override {
    if (!alive()) return fail(EIO);
    const std::size_t len = std::strlen(templ);
    if (len < 6) return fail(EINVAL);
    const std::string suffix = std::to_string(100000 + nextTemp_++ % 900000);
    std::memcpy(templ + len - 6, suffix.data(), 6);
    const std::string name = nameIn(templ);
    if (name.empty()) return fail(ENOENT);
    if (entries_.contains(name)) return fail(EEXIST);
    return openFd(link(name), false);
  }
  ssize_t read(int fd, void* buffer, size_t size) override {
    if (!alive()) return fail(EIO);
    auto it = fds_.find(fd);
    if (it == fds_.end() || it->second.dir) return fail(EBADF);
    const std::string& data = inodes_[it->second.ino].data;
    if (it->second.offset >= data.size()) return 0;
    const std::size_t n = std::min(size, data.size() - it->second.offset);
    std::memcpy(buffer, data.data() + it->second.offset, n);
    it->second.offset += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(int fd, const void* bytes, size_t size) override {
    if (!alive()) return fail(EIO);
    auto it = fds_.find(fd);
    if (it == fds_.end() || it->second.dir) return fail(EBADF);
    std::string& data = inodes_[it->second.ino].data;
    if (data.size() < it->second.offset + size) data.resize(it->second.offset + size);
    std::memcpy(data.data() + it->second.offset, bytes, size);
    it->second.offset += size;
    return static_cast<ssize_t>(size);
  }
  int fsync(int fd) override {
    if (!alive()) return fail(EIO);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    if (it->second.dir) {
      durableEntries_ = entries_;
      pending_.clear();
    } else {
      Inode& inode = inodes_[it->second.ino];
      inode.durable = inode.data;
    }
    return 0;
  }
  int close(int fd) override {
    if (!alive()) return fail(EIO);
    return fds_.erase(fd) == 1 ? 0 : fail(EBADF);
  }
  int fstat(int fd, struct stat* st) override {
    if (!alive()) return fail(EIO);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    fillStat(st, it->second.dir, it->second.dir ? 0 : inodes_[it->second.ino].data.size(), it->second.ino);
    return 0;
  }
  int fchmod(int /*fd*/, mode_t /*mode*/) override { return alive() ? 0 : fail(EIO); }
  int lstat(const char* path, struct stat* st) override {
    if (!alive()) return fail(EIO);
    if (path == dir_) {
      fillStat(st, true, 0, 0);
      return 0;
    }
    const auto it = entries_.find(nameIn(path));
    if (it == entries_.end()) return fail(ENOENT);
    fillStat(st, false, inodes_[it->second].data.size(), it->second);
    return 0;
  }
  int rename(const char* from, const char* to) override {
    if (!alive()) return fail(EIO);
    const std::string a = nameIn(from);
    const std::string b = nameIn(to);
    const auto it = entries_.find(a);
    if (it == entries_.end() || b.empty()) return fail(ENOENT);
    const int ino = it->second;
    entries_.erase(it);
    entries_[b] = ino;
    pending_.push_back({Op::Rename, a, b, ino});
    return 0;
  }
  int unlink(const char* path) override {
    if (!alive()) return fail(EIO);
    const std::string name = nameIn(path);
    if (entries_.erase(name) == 0) return fail(ENOENT);
    pending_.push_back({Op::Unlink, name, {}, 0});
    return 0;
  }
  int mkdir(const char* path, mode_t /*mode*/) override {
    if (!alive()) return fail(EIO);
    return fail(path == dir_ ? EEXIST : EACCES);
  }
  int list(const char* dir, std::vector<std::string>& names) override {
    if (!alive()) return fail(EIO);
    if (dir != dir_) return fail(ENOENT);
    names.clear();
    for (const auto& [name, ino] : entries_) names.push_back(name);
    return 0;
  }

 private:
  struct Inode {
    std::string data;
    std::string durable;
  };
  struct Fd {
    int ino = 0;
    bool dir = false;
    std::size_t offset = 0;
  };
  struct Op {
    enum Kind { Link, Rename, Unlink } kind;
    std::string name;
    std::string to;
    int ino;
  };

  // Counts the call; false once the power has gone (this call included).
  bool alive() {
    if (dead_) return false;
    if (steps_++ == cutAt_) {
      images_ = imagesNow();
      dead_ = true;
      return false;
    }
    return true;
  }
  static int fail(int err) {
    errno = err;
    return -1;
  }
  [[nodiscard]] std::vector<Image> imagesNow() const {
    std::vector<Image> out;
    std::map<std::string, int> entries = durableEntries_;
    const auto image = [&] {
      Image img;
      for (const auto& [name, ino] : entries) img[name] = inodes_.at(ino).durable;
      return img;
    };
    out.push_back(image());
    for (const Op& op : pending_) {
      if (op.kind == Op::Link) {
        entries[op.name] = op.ino;
      } else if (op.kind == Op::Unlink) {
        entries.erase(op.name);
      } else if (auto it = entries.find(op.name); it != entries.end()) {
        const int ino = it->second;
        entries.erase(it);
        entries[op.to] = ino;
      }
      out.push_back(image());
    }
    return out;
  }
  // The name of `path` inside the directory, or "" when it is elsewhere.
  [[nodiscard]] std::string nameIn(const std::string& path) const {
    if (path.size() <= dir_.size() + 1 || path.compare(0, dir_.size(), dir_) != 0 || path[dir_.size()] != '/')
      return {};
    const std::string name = path.substr(dir_.size() + 1);
    return name.find('/') == std::string::npos ? name : std::string();
  }
  int newInode() {
    inodes_[nextInode_] = Inode{};
    return nextInode_++;
  }
  int link(const std::string& name) {
    const int ino = newInode();
    entries_[name] = ino;
    pending_.push_back({Op::Link, name, {}, ino});
    return ino;
  }
  int openFd(int ino, bool dir) {
    const int fd = nextFd_++;
    fds_[fd] = Fd{ino, dir, 0};
    return fd;
  }
  static void fillStat(struct stat* st, bool dir, std::size_t size, int ino) {
    *st = {};
    st->st_mode = static_cast<mode_t>(dir ? S_IFDIR | 0755 : S_IFREG | 0644);
    st->st_size = static_cast<off_t>(size);
    st->st_ino = static_cast<ino_t>(ino);
    st->st_nlink = 1;
  }

  std::string dir_;
  std::map<int, Inode> inodes_;
  std::map<std::string, int> entries_;
  std::map<std::string, int> durableEntries_;
  std::vector<Op> pending_;
  std::map<int, Fd> fds_;
  std::vector<Image> images_;
  int nextInode_ = 1;
  int nextFd_ = 100;
  int nextTemp_ = 0;
  long steps_ = 0;
  long cutAt_ = -1;
  bool dead_ = false;
};

}  // namespace reliability
