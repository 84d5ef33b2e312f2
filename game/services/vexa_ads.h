#pragma once
// The game's one front to the ad mediation SDK. The first VexaAds created becomes the process-wide
// VexaAds::instance and its object survives every scene change (it lives in the splash scene). When
// it starts it builds the SDK's manager, logs every ad event, and from then on the game asks it for
// banners, interstitials and rewarded videos.
//
// Rules:
// - Every request made before the manager exists is ignored without a message.
// - The SDK delivers its events on the main loop, from the manager's update, which the service
//   drives once per frame with the real frame time (ads run on while the game is paused).
// - A completed rewarded video goes first to the scene's level controller
//   (zelko_GameController::OnRewardedVideoComplete), then to the action of the latest ShowRewarded.
// - Failed loads and shows are only logged; no caller is told.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "sdk/ads/banner_position.h"
#include "sdk/ads/banner_size.h"
#include "sdk/common/event.h"

namespace sdk::ads {
class BannerView;
class MediationManager;
class ErrorCode;
struct AdMetadata;
}  // namespace sdk::ads

class VexaAds : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(VexaAds)
 public:
  // The log texts of the ad events. The failed-to-load and opening lines go on with the SDK's
  // error message or the ad's metadata; the failed-to-show lines are the SDK's text alone.
  static constexpr std::string_view kInterstitialLoaded = "Interstitial ad loaded";
  static constexpr std::string_view kInterstitialFailedToLoad = "Interstitial ad failed to load: ";
  static constexpr std::string_view kInterstitialOpening = "Interstitial ad opening: ";
  static constexpr std::string_view kInterstitialClicked = "Interstitial ad clicked";
  static constexpr std::string_view kInterstitialClosed = "Interstitial ad closed";
  static constexpr std::string_view kRewardedLoaded = "Rewarded video loaded";
  static constexpr std::string_view kRewardedFailedToLoad = "Rewarded video failed to load: ";
  static constexpr std::string_view kRewardedOpening = "Rewarded video opening: ";
  static constexpr std::string_view kRewardedClicked = "Rewarded video clicked";
  static constexpr std::string_view kRewardedClosed = "Rewarded video closed";
  // A video completed while no level is being played: only the caller's action rewards it.
  static constexpr std::string_view kNoLevelController = "Rewarded video completed outside a level";

  // The process-wide service: the first VexaAds created. Empty in a process that never loaded one
  // (a scene started on its own, a test), so callers check it.
  static inline VexaAds* instance = nullptr;
  // Built once, when the service starts; empty until then.
  static inline std::shared_ptr<sdk::ads::MediationManager> _manager;

  void fields(engine::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  // `complete` runs when a rewarded video completes (watched to its end), after the level
  // controller has been told. Only the latest action stays subscribed.
  void ShowRewarded(const std::function<void()>& complete);
  // A rewarded video is loaded and would open now; callers tell the player when none is.
  [[nodiscard]] bool IsRewardedReady() const;

  sdk::ads::BannerSize adSize = sdk::ads::BannerSize::Standard;
  sdk::ads::BannerPosition adPos = sdk::ads::BannerPosition::TopCenter;

  // For tests and the window: the banner view shown now (none when hidden) and the view placed at
  // start.
  [[nodiscard]] static const std::shared_ptr<sdk::ads::BannerView>& shownBanner() { return _lastAdView; }
  [[nodiscard]] const std::shared_ptr<sdk::ads::BannerView>& placedBanner() const { return bannerView; }

 private:
  void Init();
  void OnRewardedAdCompleted();
  void SubscribeEvents();
  void UnsubscribeEvents();
  // The service's own time and events; only the process-wide instance drives them, once a frame.
  [[nodiscard]] bool drivesManager() const { return instance == this && _manager != nullptr; }
  // Forgets the process-wide state when the service itself ends (a test's reset), so that nothing
  // points at a destroyed service or a manager that no one drives.
  static void ForgetProcessState();
  static void HoldClockWhileAdShows();
  // What the SDK's interstitial capping needs to know of the player's progress.
  [[nodiscard]] static std::int32_t LevelsWon();

  static inline std::shared_ptr<sdk::ads::BannerView> _lastAdView;
  static inline std::function<void()> _lastAction;
  // The SDK unsubscribes an action by the token its subscription returned.
  static inline sdk::Subscription _lastActionSubscription;

  std::shared_ptr<sdk::ads::BannerView> bannerView;
  // This component's own event handlers; each ends when it is dropped.
  std::vector<sdk::ScopedSubscription> subscriptions_;
};
