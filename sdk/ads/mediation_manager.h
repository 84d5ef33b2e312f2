#pragma once
// The mediation manager: the one object the game talks to for banners, interstitials and rewarded
// videos. It is built by ManagerBuilder from the SDK's configuration and then initialised.
//
// Rules:
// - Nothing happens by itself: time passes only through update(realDeltaSeconds), which the game
//   calls once per frame with the real (unscaled) frame time, so ads run on while the game is
//   paused at time scale 0. Loads end, retries start, shown ads count down and end in update().
// - Once initialised, the manager keeps one interstitial and one rewarded video loading or loaded:
//   it loads at initialisation, after each shown ad and, after a failed load, again after the
//   format's retry delay.
// - A rewarded video completes only when it has been shown for its whole length; closing it early
//   (closeOverlay) skips it: closed, without completed.
// - Events are delivered as Settings::invokeEventsOnMainThread says: queued until the end of the
//   next update(), or at once.
// - A manager without a valid configuration stays uninitialised: loads and shows report the
//   "not initialised" error through their events, banners never fill.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ad_metadata.h"
#include "sdk/ads/ad_overlay.h"
#include "sdk/ads/ad_type.h"
#include "sdk/ads/ads_config.h"
#include "sdk/ads/banner_size.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/error_code.h"
#include "sdk/ads/simulated_provider.h"
#include "sdk/common/event.h"

namespace sdk::ads {

class MediationManager {
 public:
  // `config` empty: the configuration could not be read (already logged); the manager stays
  // uninitialised. A `managerIndex` past the configuration's managers is logged the same way.
  MediationManager(std::optional<AdsConfig> config, std::size_t managerIndex, std::uint32_t seed);
  // Queued deliveries refer to this manager, so it stays where it was made.
  MediationManager(const MediationManager&) = delete;
  MediationManager& operator=(const MediationManager&) = delete;

  // Starts the manager and its first loads. Returns false (logged) without a valid configuration.
  bool initialize();
  [[nodiscard]] bool isInitialized() const { return initialized_; }
  // The selected manager id; empty without a valid configuration.
  [[nodiscard]] const std::string& managerId() const;
  [[nodiscard]] const std::string& appKey() const;

  // When on, an interstitial that is ready is shown each time the app regains focus.
  void setAdsOnReturnToApp(bool on) { adsOnReturnToApp_ = on; }
  [[nodiscard]] bool adsOnReturnToApp() const { return adsOnReturnToApp_; }
  // Called by the platform layer when the app loses (false) or regains (true) the focus.
  void onApplicationFocus(bool hasFocus);

  // The banner view of a size: the same view until it is released, then a new one.
  std::shared_ptr<BannerView> getBannerView(BannerSize size);
  // Views that the window draws now, in the order they were made.
  [[nodiscard]] std::vector<std::shared_ptr<const BannerView>> visibleBanners() const;

  // Starts a load of a full-screen format unless one is loading, loaded or showing.
  void load(AdType type);
  [[nodiscard]] bool isReady(AdType type) const;
  [[nodiscard]] bool isLoaded(AdType type) const { return isReady(type); }
  // Shows a loaded interstitial or rewarded video; any failure comes as the failed-to-show event.
  // An interstitial that the configuration's capping holds back fails the same way.
  void show(AdType type, const std::string& placement = {});
  // The player's progress, for interstitial capping: how many levels they have won.
  void setLevelsWon(int levelsWon) { levelsWon_ = levelsWon; }
  // The capping holds an interstitial back now.
  [[nodiscard]] bool interstitialCapped() const;

  void update(double realDeltaSeconds);

  // The full-screen ad on the screen, for the window and for tests.
  [[nodiscard]] const AdOverlay& overlay() const { return overlay_; }
  [[nodiscard]] bool isShowing() const { return overlay_.visible; }
  // The player's close control. Ignored (false) while nothing shows or the control is not shown yet.
  bool closeOverlay();
  // The player tapped the ad. False while nothing shows.
  bool clickOverlay();

  // The error of a code, with the configuration's text ("Unknown error" for codes not in it).
  [[nodiscard]] ErrorCode errorCode(int code) const;
  [[nodiscard]] std::string errorMessage(int code) const { return errorCode(code).message(); }

  [[nodiscard]] SimulatedProvider& provider() { return provider_; }
  [[nodiscard]] const AdsConfig* config() const { return config_ ? &*config_ : nullptr; }
  // Events raised but not yet delivered (main-loop delivery only).
  [[nodiscard]] std::size_t pendingEvents() const { return queue_.size(); }

  // The thirteen ad events.
  Event<> onInterstitialLoaded;
  Event<const ErrorCode&> onInterstitialFailedToLoad;
  Event<const AdMetadata&> onInterstitialOpening;
  Event<const std::string&> onInterstitialFailedToShow;
  Event<> onInterstitialClicked;
  Event<> onInterstitialClosed;
  Event<> onRewardedLoaded;
  Event<const ErrorCode&> onRewardedFailedToLoad;
  Event<const AdMetadata&> onRewardedOpening;
  Event<const std::string&> onRewardedFailedToShow;
  Event<> onRewardedClicked;
  Event<> onRewardedCompleted;
  Event<> onRewardedClosed;

 private:
  struct Slot {
    enum class State { Idle, Loading, Ready, Showing, Retrying };
    State state = State::Idle;
    double timer = 0.0;
    AdMetadata ad;
  };

  [[nodiscard]] static bool fullScreen(AdType type) { return type == AdType::Interstitial || type == AdType::Rewarded; }
  Slot& slot(AdType type) { return slots_.at(type == AdType::Rewarded ? 1 : 0); }
  [[nodiscard]] const Slot& slot(AdType type) const { return slots_.at(type == AdType::Rewarded ? 1 : 0); }
  [[nodiscard]] ErrorCode sdkError(std::string_view name) const;

  void startLoad(AdType type);
  void finishLoad(AdType type);
  void endShow(bool watchedToEnd);
  void advanceSlot(AdType type, double dt);

  void raise(std::function<void()> delivery);
  void raiseLoaded(AdType type);
  void raiseFailedToLoad(AdType type, const ErrorCode& error);
  void raiseOpening(AdType type, const AdMetadata& ad);
  void raiseFailedToShow(AdType type, const std::string& text);
  void raiseClicked(AdType type);
  void raiseClosed(AdType type);
  void deliver();

  std::optional<AdsConfig> config_;
  std::size_t managerIndex_ = 0;
  bool initialized_ = false;
  bool adsOnReturnToApp_ = false;
  bool focusLost_ = false;
  SimulatedProvider provider_;
  std::array<Slot, 2> slots_;
  AdOverlay overlay_;
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::vector<std::function<void()>> queue_;
  int creativeCounter_ = 0;
  int levelsWon_ = 0;
  double clock_ = 0.0;  // real seconds of update() since initialisation
  std::optional<double> lastInterstitialAt_;
};

}  // namespace sdk::ads
