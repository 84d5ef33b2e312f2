#include "game/services/vexa_ads.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/progress.h"
#include "game/services/banner_field_names.h"
#include "sdk/ads/ads.h"

namespace {

using sdk::ads::MediationManager;

// Subscribes `handler` to one of the manager's events; the subscription ends when it is dropped,
// and does nothing if the manager has gone first.
template <class... Args, class Handler>
void subscribeTo(const std::shared_ptr<MediationManager>& manager, sdk::Event<Args...> MediationManager::*event,
                 Handler handler, std::vector<sdk::ScopedSubscription>& subscriptions) {
  subscriptions.push_back(((*manager).*event).subscribeScoped(std::move(handler)));
}

void logInfo(std::string_view text) {
  engine::log::info("{}", text);
}

// The SDK's default configuration path points into the source tree; a game that runs from another
// assets folder reads the SDK's file from there. A path set by the start-up or a test is kept.
void pointConfigAtAssets() {
#ifdef DRIVETIME_SOURCE_ASSETS
  const std::filesystem::path sourceDefault = std::filesystem::path(DRIVETIME_SOURCE_ASSETS) / "sdk" / "ads.json";
  if (sdk::ads::Settings::configFile() != sourceDefault) return;
#endif
  sdk::ads::Settings::setConfigFile(engine::Assets::path("sdk/ads.json"));
}

}  // namespace

void VexaAds::fields(engine::Fields& f) {
  f("adSize", adSize);
  f("adPos", adPos);
  f.method("ShowBanner", [this] { ShowBanner(); });
  f.method("HideBanner", [this] { HideBanner(); });
  f.method("ShowInterstitial", [this] { ShowInterstitial(); });
}

void VexaAds::awake() {
  if (instance == nullptr) instance = this;
  engine::GameObject::dontDestroyOnLoad(&gameObject());
}

void VexaAds::start() {
  sdk::ads::Settings::setInvokeEventsOnMainThread(true);
  Init();
  SubscribeEvents();
}

void VexaAds::Init() {
  pointConfigAtAssets();
  _manager = sdk::ads::ManagerBuilder{}.selectManagerIdByIndex(0).build();
  // A bad configuration is logged by the SDK; its manager then answers every request with the
  // failure events, which are logged below like any other.
  _manager->initialize();
  // Empty at a normal start, so nothing is subscribed.
  _lastActionSubscription = _manager->onRewardedCompleted.subscribe(_lastAction);
  _manager->setAdsOnReturnToApp(true);
  bannerView = _manager->getBannerView(adSize);
  bannerView->setPosition(adPos);
}

void VexaAds::SubscribeEvents() {
  UnsubscribeEvents();
  auto& u = subscriptions_;
  const auto& m = _manager;
  subscribeTo(
      m, &MediationManager::onInterstitialLoaded, [] { logInfo(kInterstitialLoaded); }, u);
  subscribeTo(
      m, &MediationManager::onInterstitialFailedToLoad,
      [](const sdk::ads::ErrorCode& e) { engine::log::info("{}{}", kInterstitialFailedToLoad, e.message()); }, u);
  subscribeTo(
      m, &MediationManager::onInterstitialOpening,
      [](const sdk::ads::AdMetadata& ad) { engine::log::info("{}{}", kInterstitialOpening, ad.toString()); }, u);
  subscribeTo(
      m, &MediationManager::onInterstitialFailedToShow, [](const std::string& text) { engine::log::error("{}", text); },
      u);
  subscribeTo(
      m, &MediationManager::onInterstitialClicked, [] { logInfo(kInterstitialClicked); }, u);
  subscribeTo(
      m, &MediationManager::onInterstitialClosed, [] { logInfo(kInterstitialClosed); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedLoaded, [] { logInfo(kRewardedLoaded); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedFailedToLoad,
      [](const sdk::ads::ErrorCode& e) { engine::log::info("{}{}", kRewardedFailedToLoad, e.message()); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedOpening,
      [](const sdk::ads::AdMetadata& ad) { engine::log::info("{}{}", kRewardedOpening, ad.toString()); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedFailedToShow, [](const std::string& text) { engine::log::error("{}", text); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedClicked, [] { logInfo(kRewardedClicked); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedCompleted, [this] { OnRewardedAdCompleted(); }, u);
  subscribeTo(
      m, &MediationManager::onRewardedClosed, [] { logInfo(kRewardedClosed); }, u);
}

void VexaAds::UnsubscribeEvents() {
  // Dropping the subscriptions ends them.
  subscriptions_.clear();
}

void VexaAds::update() {
  if (drivesManager()) _manager->update(engine::Time::unscaledDeltaTime());
  HoldClockWhileAdShows();
}

void VexaAds::onApplicationFocus(bool focused) {
  if (drivesManager()) _manager->onApplicationFocus(focused);
  HoldClockWhileAdShows();
}

void VexaAds::HoldClockWhileAdShows() {
  // A full-screen ad takes the game's focus, as on a phone: the level's clock, the car and the
  // physics stand still under it, whatever the game's own time scale.
  engine::Time::setHold(engine::Time::Hold::FullScreenAd, _manager != nullptr && _manager->isShowing());
}

void VexaAds::onDestroy() {
  // The manager outlives this component's handlers, which refer to it.
  UnsubscribeEvents();
  if (instance == this) ForgetProcessState();
}

void VexaAds::ForgetProcessState() {
  if (_lastAdView) {
    _lastAdView->hide();
    _lastAdView->release();
    _lastAdView.reset();
  }
  if (_manager) _manager->onRewardedCompleted.unsubscribe(_lastActionSubscription);
  _lastActionSubscription = {};
  _lastAction = nullptr;
  _manager.reset();
  instance = nullptr;
  HoldClockWhileAdShows();
}

void VexaAds::ShowBanner() {
  HideBanner();
  if (!_manager) return;
  _lastAdView = _manager->getBannerView(adSize);
  _lastAdView->setPosition(adPos);
  _lastAdView->show();
}

void VexaAds::HideBanner() {
  if (!_lastAdView) return;
  _lastAdView->hide();
  _lastAdView->release();
  _lastAdView.reset();
}

void VexaAds::ShowInterstitial() {
  if (!_manager) return;
  _manager->setLevelsWon(LevelsWon());
  _manager->show(sdk::ads::AdType::Interstitial);
  HoldClockWhileAdShows();
}

std::int32_t VexaAds::LevelsWon() {
  // The highest open level is one past the levels won so far.
  // A process without a progress record yet (a scene started on its own) has won nothing.
  return SaveData::Instance ? std::max(0, Progress::level() - 1) : 0;
}

bool VexaAds::IsRewardedReady() const {
  return _manager != nullptr && _manager->isReady(sdk::ads::AdType::Rewarded);
}

void VexaAds::ShowRewarded(const std::function<void()>& complete) {
  if (!_manager) return;
  if (_lastAction) _manager->onRewardedCompleted.unsubscribe(_lastActionSubscription);
  _lastAction = complete;
  _lastActionSubscription = _manager->onRewardedCompleted.subscribe(_lastAction);
  _manager->show(sdk::ads::AdType::Rewarded);
  HoldClockWhileAdShows();
}

void VexaAds::OnRewardedAdCompleted() {
  auto* controller = engine::GameObject::findObjectOfType<zelko_GameController>();
  if (controller == nullptr) {
    engine::log::info("{}", kNoLevelController);
    return;
  }
  controller->OnRewardedVideoComplete();
}

DRIVETIME_REGISTER_COMPONENT(VexaAds)
