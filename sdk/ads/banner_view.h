#pragma once
// A banner view of one size, obtained from the manager. It is placed (setPosition) and then shown
// or hidden; a shown view loads its ad in the background and is visible once an ad has filled.
// Released views are dropped by the manager and ignore every later call.
#include <string>

#include "sdk/ads/ad_metadata.h"
#include "sdk/ads/ads_config.h"
#include "sdk/ads/banner_position.h"
#include "sdk/ads/banner_size.h"

namespace sdk::ads {

class SimulatedProvider;

class BannerView {
 public:
  BannerView(BannerSize size, std::string adUnitId, BannerPosition position = BannerPosition::TopCenter);

  void setPosition(BannerPosition position);
  void show();
  void hide();
  // Hides the view and gives it up; the manager's next getBannerView of this size makes a new one.
  void release();

  [[nodiscard]] BannerSize size() const { return size_; }
  [[nodiscard]] BannerPosition position() const { return position_; }
  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
  [[nodiscard]] bool isShown() const { return shown_; }  // show was asked for (and not hidden since)
  [[nodiscard]] bool isLoaded() const { return load_ == Load::Loaded; }
  [[nodiscard]] bool isReleased() const { return released_; }
  // What the window draws: shown, filled and not released.
  [[nodiscard]] bool isVisible() const { return shown_ && !released_ && load_ == Load::Loaded; }
  [[nodiscard]] const AdMetadata& ad() const { return ad_; }

 private:
  friend class MediationManager;
  enum class Load { Idle, Loading, Retrying, Loaded };

  // A shown view starts loading; a load ends after the banner delay, and a failed one is retried.
  void advance(double dt, SimulatedProvider& provider, const AdsConfig& config, int& creativeCounter);

  BannerSize size_;
  std::string adUnitId_;
  BannerPosition position_;
  bool shown_ = false;
  bool released_ = false;
  Load load_ = Load::Idle;
  double timer_ = 0.0;
  AdMetadata ad_;
};

}  // namespace sdk::ads
