#pragma once
// The ad service as the game has it: its prefab in a splash scene, started by one frame, on the
// SDK's shipped configuration. Tests script the SDK's outcomes through the manager's provider.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/vexa_ads.h"
#include "sdk/ads/ads.h"
#include "support/game_test.h"

namespace services_test {

inline const char* kServiceScene = R"JSON({"objects": [
  {"prefab": "services/ad_service.json", "id": "ads"}
]})JSON";

// The shipped configuration's delays: interstitials load in 1.5 s and run 5 s, rewarded videos
// load in 2 s and run 15 s, banners load in 0.5 s.
inline constexpr float kBothLoaded = 2.1F;
inline constexpr float kInterstitialLength = 5.0F;
inline constexpr float kRewardedLength = 15.0F;

// Resets the SDK's process-wide settings around each test and starts the service on demand.
template <class Base = testing_support::GameTest>
class AdServiceTestOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (!withCapping_) useShippedConfigWithoutCapping();
  }
  // Interstitial capping has tests of its own; the others see every interstitial the SDK has.
  void useShippedConfigWithoutCapping() {
    std::ifstream in(sdk::ads::Settings::configFile());
    nlohmann::json config = nlohmann::json::parse(in);
    config.erase("interstitialCapping");
    const std::filesystem::path file = this->dataDir() / "ads-uncapped.json";
    std::ofstream(file) << config.dump();
    sdk::ads::Settings::setConfigFile(file);
  }
  // Set by a test fixture before SetUp to keep the shipped frequency capping.
  bool withCapping_ = false;

  // Loads the splash scene holding the service and runs its first frame: the manager is built.
  void startService(const std::string& json = kServiceScene) {
    this->loadSceneText(json, "SplashScreen");
    this->frames(1);
    ASSERT_NE(VexaAds::instance, nullptr);
    ASSERT_NE(VexaAds::_manager, nullptr);
  }
  [[nodiscard]] static sdk::ads::MediationManager& ads() { return *VexaAds::_manager; }
  static void script(sdk::ads::AdType type, sdk::ads::LoadOutcome load) { ads().provider().scriptLoad(type, load); }
  static void script(sdk::ads::AdType type, sdk::ads::ShowOutcome show) { ads().provider().scriptShow(type, show); }
  // Both full-screen formats fill, and the test waits until they are loaded.
  void loadBoth() {
    script(sdk::ads::AdType::Interstitial, sdk::ads::LoadOutcome::fill());
    script(sdk::ads::AdType::Rewarded, sdk::ads::LoadOutcome::fill());
    this->seconds(kBothLoaded);
    ASSERT_TRUE(ads().isReady(sdk::ads::AdType::Interstitial));
    ASSERT_TRUE(ads().isReady(sdk::ads::AdType::Rewarded));
  }
  [[nodiscard]] static std::string infoLine(std::string_view text) { return "[info] " + std::string(text); }
};

using AdServiceTest = AdServiceTestOf<>;

}  // namespace services_test
