/*
 * Keeps one process-wide assets path, found on the first root() call unless setRoot() has already
 * filled it.
 */
#include "engine/core/assets.h"

#include <system_error>

namespace engine {
namespace {
std::filesystem::path& rootPath() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

const std::filesystem::path& Assets::root() {
  if (rootPath().empty()) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto beside = exe.parent_path() / "assets";
    // ec is tested first because is_directory overwrites it; a failed read_symlink must lead to
    // the source tree.
    if (!ec && std::filesystem::is_directory(beside / "scenes", ec)) {
      rootPath() = beside;
    } else {
      rootPath() = DRIVETIME_SOURCE_ASSETS;
    }
  }
  return rootPath();
}

void Assets::setRoot(std::filesystem::path root) {
  rootPath() = std::move(root);
}

}  // namespace engine
