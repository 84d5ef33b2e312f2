#pragma once
// Builds a mediation manager from the SDK's configuration file: selects one of its managers by
// index and reads its ad units and the simulation settings.
//
//   auto manager = sdk::ads::ManagerBuilder{}.selectManagerIdByIndex(0).build();
//   manager->initialize();
//
// build() always returns a manager. When the file is missing or invalid, or the index is past its
// managers, the reason is logged as an error and the manager stays uninitialised.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "sdk/ads/mediation_manager.h"

namespace sdk::ads {

class ManagerBuilder {
 public:
  ManagerBuilder& selectManagerIdByIndex(std::size_t index);
  // Another configuration file than Settings::configFile().
  ManagerBuilder& configFile(const std::filesystem::path& file);

  [[nodiscard]] std::shared_ptr<MediationManager> build() const;

 private:
  std::size_t index_ = 0;
  std::optional<std::filesystem::path> file_;
};

}  // namespace sdk::ads
