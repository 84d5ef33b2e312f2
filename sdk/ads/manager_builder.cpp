/*
 * Turns the chosen configuration file and manager index into a MediationManager. A file that
 * exists but fails to load is replaced by the built-in defaults, while an absent one leaves the
 * configuration empty, so initialize() on the resulting manager returns false.
 */
#include "sdk/ads/manager_builder.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "sdk/ads/settings.h"

namespace sdk::ads {

ManagerBuilder& ManagerBuilder::selectManagerIdByIndex(std::size_t index) {
  index_ = index;
  return *this;
}

ManagerBuilder& ManagerBuilder::configFile(const std::filesystem::path& file) {
  file_ = file;
  return *this;
}

std::shared_ptr<MediationManager> ManagerBuilder::build() const {
  std::string error;
  const std::filesystem::path file = file_.value_or(Settings::configFile());
  std::optional<AdsConfig> config = AdsConfig::load(file, error);
  if (!config) {
    // The error_code overload does not throw; if the check itself fails, the file counts as
    // absent.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      // A damaged file must not take the ads away, nor the game down: the SDK's defaults stand in.
      engine::log::error("ad SDK configuration: {}; using the built-in defaults", error);
      config = AdsConfig::defaults();
    } else {
      engine::log::error("ad SDK configuration: {}", error);
    }
  }
  return std::make_shared<MediationManager>(std::move(config), index_, Settings::seed());
}

}  // namespace sdk::ads
