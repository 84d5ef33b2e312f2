#pragma once
// Stub until the ad service lands: the menus call the process-wide ad service through
// VexaAds::instance, which stays empty here, so every request is skipped.
#include <functional>

class VexaAds {
 public:
  static inline VexaAds* instance = nullptr;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewarded(const std::function<void()>& complete);
};
