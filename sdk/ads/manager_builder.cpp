#include "sdk/ads/manager_builder.h"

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
  std::optional<AdsConfig> config = AdsConfig::load(file_.value_or(Settings::configFile()), error);
  if (!config) engine::log::error("ad SDK configuration: {}", error);
  return std::make_shared<MediationManager>(std::move(config), index_, Settings::seed());
}

}  // namespace sdk::ads
