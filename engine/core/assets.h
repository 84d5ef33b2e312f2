#pragma once
// Where the game's data files live: the assets folder beside the executable when installed, else the
// source tree's, unless --assets names another.
#include <filesystem>

namespace engine {

class Assets {
 public:
  [[nodiscard]] static const std::filesystem::path& root();
  static void setRoot(std::filesystem::path root);
  [[nodiscard]] static std::filesystem::path path(const std::filesystem::path& relative) { return root() / relative; }
};

}  // namespace engine
