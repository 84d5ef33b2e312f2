/*
 * Runs a small state machine for each full-screen format, driven by timers. startLoad() arms a
 * slot's timer, update() runs it down through advanceSlot(), and finishLoad() asks provider_ for
 * the outcome and leaves the slot Ready or Retrying. show() moves a Ready slot to Showing and
 * fills the one overlay_ that the formats share; endShow() clears it and starts the next load. The
 * manager's events pass through raise(), which calls the handlers at once or queues them for
 * deliver(). Handlers can therefore run in the middle of these methods, so the order of state
 * changes and raises matters.
 */
#include "sdk/ads/mediation_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "sdk/ads/settings.h"

namespace sdk::ads {
namespace {

// managerId() and appKey() return references, so their fallback must outlive the call.
const std::string kEmpty;
// Frame times add up with rounding errors (sixty frames of 1/60 s fall short of 1 s by a hair);
// a wait that is this close to its end counts as ended.
constexpr double kTimeEpsilon = 1e-9;
constexpr std::string_view kReturnToAppPlacement = "return-to-app";

}  // namespace

MediationManager::MediationManager(std::optional<AdsConfig> config, std::size_t managerIndex, std::uint32_t seed)
    : config_(std::move(config)), managerIndex_(managerIndex), provider_(seed) {
  // Dropping the configuration here keeps one rule for the rest of the class: when config_ has a
  // value, managerIndex_ is valid and managers.at() cannot throw. With two managers, index 2 is
  // already past the end.
  if (config_ && managerIndex_ >= config_->managers.size()) {
    engine::log::error("ad SDK: no mediation manager at index {} of the configuration ({} defined)", managerIndex_,
                       config_->managers.size());
    config_.reset();
  }
}

bool MediationManager::initialize() {
  if (initialized_) return true;
  if (!config_) {
    engine::log::error("ad SDK: cannot initialise without a valid configuration; ads stay off");
    return false;
  }
  // From here on config_ is known to hold a value, and startLoad(), finishLoad() and update()
  // dereference it without a check. They must not run before this point.
  initialized_ = true;
  engine::log::info("ad SDK: mediation manager \"{}\" initialised", managerId());
  startLoad(AdType::Interstitial);
  startLoad(AdType::Rewarded);
  return true;
}

const std::string& MediationManager::managerId() const {
  return config_ ? config_->managers.at(managerIndex_).id : kEmpty;
}

const std::string& MediationManager::appKey() const {
  return config_ ? config_->appKey : kEmpty;
}

ErrorCode MediationManager::errorCode(int code) const {
  if (config_) return config_->errorByCode(code);
  return {code, "Unknown error"};
}

ErrorCode MediationManager::sdkError(std::string_view name) const {
  if (config_) return config_->error(name);
  // Without a configuration there is no error table; only "not initialised" can arise then.
  return {-1, "The ad SDK is not initialised"};
}

// --- banners --------------------------------------------------------------------------------------

std::shared_ptr<BannerView> MediationManager::getBannerView(BannerSize size) {
  for (const auto& b : banners_) {
    // A released view can stay in the list until the next update() erases it, so it has to be
    // skipped here.
    if (b->size() == size && !b->isReleased()) return b;
  }
  auto view = std::make_shared<BannerView>(
      size, config_ ? config_->managers.at(managerIndex_).adUnit(AdType::Banner) : std::string{});
  banners_.push_back(view);
  return view;
}

std::vector<std::shared_ptr<const BannerView>> MediationManager::visibleBanners() const {
  std::vector<std::shared_ptr<const BannerView>> out;
  for (const auto& b : banners_) {
    if (b->isVisible()) out.push_back(b);
  }
  return out;
}

// --- full-screen ads ------------------------------------------------------------------------------

void MediationManager::load(AdType type) {
  if (!fullScreen(type)) {
    engine::log::warning("ad SDK: banners load through their banner view");
    return;
  }
  if (!initialized_) {
    raiseFailedToLoad(type, sdkError(AdsConfig::kNotInitialized));
    return;
  }
  const Slot::State s = slot(type).state;
  // Initialisation starts a load in each slot, so afterwards this matters for Retrying: a call
  // during the retry wait cuts the wait short and begins a full load delay.
  if (s == Slot::State::Idle || s == Slot::State::Retrying) startLoad(type);
}

bool MediationManager::isReady(AdType type) const {
  // The fullScreen() test is needed because slot() maps anything but Rewarded to the first slot; a
  // banner would otherwise get the interstitial's answer.
  return initialized_ && fullScreen(type) && slot(type).state == Slot::State::Ready;
}

void MediationManager::startLoad(AdType type) {
  Slot& s = slot(type);
  s.state = Slot::State::Loading;
  s.timer = config_->format(type).loadDelaySeconds;
}

void MediationManager::finishLoad(AdType type) {
  Slot& s = slot(type);
  const FormatSettings& format = config_->format(type);
  // The outcome is decided when the delay ends, not when the load starts, so one scripted while
  // the load is running still counts.
  const LoadOutcome outcome = provider_.decideLoad(type, format.fillRate);
  switch (outcome.kind) {
    case LoadOutcome::Kind::Fill:
      s.state = Slot::State::Ready;
      // The placement stays empty until show() fills it in. The counter goes up before use: from 6
      // it gives "c-0007".
      s.ad = AdMetadata{type,
                        config_->managers.at(managerIndex_).adUnit(type),
                        provider_.pickNetwork(config_->networks),
                        fmt::format("c-{:04}", ++creativeCounter_),
                        {}};
      // The slot is already Ready with its ad, so a handler called at once can show it. Nothing
      // may touch the slot after this call, as the handler may have moved it on to Showing.
      raiseLoaded(type);
      return;
    case LoadOutcome::Kind::NoFill: raiseFailedToLoad(type, sdkError(AdsConfig::kNoFill)); break;
    case LoadOutcome::Kind::Failure: raiseFailedToLoad(type, errorCode(outcome.errorCode)); break;
  }
  // Set after the failure event: a handler that calls load() at once still finds the slot Loading,
  // and the call does nothing instead of being overwritten here.
  s.state = Slot::State::Retrying;
  s.timer = format.retryDelaySeconds;
}

void MediationManager::show(AdType type, const std::string& placement) {
  if (!fullScreen(type)) {
    engine::log::warning("ad SDK: banners show through their banner view");
    return;
  }
  if (!initialized_) {
    raiseFailedToShow(type, sdkError(AdsConfig::kNotInitialized).toString());
    return;
  }
  // One overlay serves both formats, so a showing rewarded video also blocks an interstitial.
  if (overlay_.visible) {
    raiseFailedToShow(type, sdkError(AdsConfig::kAlreadyShowing).toString());
    return;
  }
  if (type == AdType::Interstitial && interstitialCapped()) {
    // An error table without the capping entry still yields a usable text through the not-ready
    // error.
    const std::string_view name = config_->hasError(AdsConfig::kCapped) ? AdsConfig::kCapped : AdsConfig::kNotReady;
    raiseFailedToShow(type, sdkError(name).toString());
    return;
  }
  Slot& s = slot(type);
  if (s.state != Slot::State::Ready) {
    raiseFailedToShow(type, sdkError(AdsConfig::kNotReady).toString());
    return;
  }
  // Asked only after the other checks have passed, so a refused call does not use up a scripted
  // show outcome.
  const ShowOutcome outcome = provider_.decideShow(type);
  if (!outcome.opens) {
    // The ad that failed is used up; the next one loads at once.
    raiseFailedToShow(type, errorCode(outcome.errorCode).toString());
    startLoad(type);
    return;
  }
  s.state = Slot::State::Showing;
  s.ad.placement = placement;
  const FormatSettings& format = config_->format(type);
  // Starting from a fresh overlay keeps the elapsed time of the previous show out of this one.
  overlay_ = AdOverlay{};
  overlay_.visible = true;
  overlay_.kind = type;
  overlay_.lengthSeconds = format.showLengthSeconds;
  overlay_.secondsLeft = format.showLengthSeconds;
  overlay_.closeableInSeconds = format.closeableAfterSeconds;
  overlay_.closeable = format.closeableAfterSeconds <= 0.0;
  overlay_.rewardOnEnd = type == AdType::Rewarded;
  overlay_.ad = s.ad;
  // The interval runs from opening to opening, and a show that fails to open does not restart it.
  if (type == AdType::Interstitial) lastInterstitialAt_ = clock_;
  raiseOpening(type, s.ad);
}

bool MediationManager::interstitialCapped() const {
  if (!config_) return false;
  const InterstitialCapping& c = config_->interstitialCapping;
  if (levelsWon_ < c.levelsWonBeforeFirst) return true;
  // With a minimum interval of 30 s and an ad opened at clock 100, a request at 129 is held back
  // and one at 130 passes. Before the first interstitial only the level rule applies.
  return lastInterstitialAt_ && clock_ - *lastInterstitialAt_ < c.minIntervalSeconds - kTimeEpsilon;
}

bool MediationManager::closeOverlay() {
  if (!overlay_.visible || !overlay_.closeable) return false;
  endShow(false);
  return true;
}

bool MediationManager::clickOverlay() {
  if (!overlay_.visible) return false;
  raiseClicked(overlay_.kind);
  return true;
}

void MediationManager::endShow(bool watchedToEnd) {
  // Read first, because a handler called at once below may open another ad and replace overlay_;
  // startLoad() must still refill the slot of the ad that ended.
  const AdType type = overlay_.kind;
  // Hidden before the events go out, so a handler of the close is not refused with the
  // already-showing error.
  overlay_.visible = false;
  overlay_.closeable = false;
  overlay_.secondsLeft = 0.0;
  if (type == AdType::Rewarded && watchedToEnd) raise([this] { onRewardedCompleted.invoke(); });
  raiseClosed(type);
  startLoad(type);
}

void MediationManager::onApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    focusLost_ = true;
    return;
  }
  if (!focusLost_) return;  // a focus report without a loss before it is not a return
  // Cleared even if no ad follows, so each loss of focus allows one attempt at most; losses
  // reported twice in a row count once.
  focusLost_ = false;
  // Coming back from an ad's own click-through finds that ad still on the screen: no second ad.
  if (!adsOnReturnToApp_ || overlay_.visible || !isReady(AdType::Interstitial) || interstitialCapped()) return;
  // Readiness and capping were tested first, so a return with no ad available passes silently
  // instead of raising a failed-to-show event.
  show(AdType::Interstitial, std::string(kReturnToAppPlacement));
}

// --- time -----------------------------------------------------------------------------------------

void MediationManager::advanceSlot(AdType type, double dt) {
  Slot& s = slot(type);
  if (s.state != Slot::State::Loading && s.state != Slot::State::Retrying) return;
  s.timer -= dt;
  if (s.timer > kTimeEpsilon) return;
  if (s.state == Slot::State::Retrying) {
    // Time left over from the retry wait is not credited to the load. With a retry delay of 5 s
    // and a load delay of 2 s, one 10 s step only ends the wait; the load still needs 2 s of later
    // updates. A load delay of zero finishes in this same call.
    startLoad(type);
    if (s.timer > kTimeEpsilon) return;
  }
  finishLoad(type);
}

void MediationManager::update(double realDeltaSeconds) {
  // A negative, infinite or NaN frame time counts as zero, which keeps clock_ finite and never
  // running backwards, while queued events are still delivered.
  const double dt = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
  if (initialized_) {
    clock_ += dt;
    // Slots advance before the overlay, so the load that follows an ad ending in this update
    // starts counting with the next one.
    advanceSlot(AdType::Interstitial, dt);
    advanceSlot(AdType::Rewarded, dt);
    if (overlay_.visible) {
      overlay_.elapsedSeconds += dt;
      // For a 30 s ad closeable after 5 s, 6 s elapsed gives 24 s left and a close wait of 0.
      overlay_.secondsLeft = std::max(0.0, overlay_.lengthSeconds - overlay_.elapsedSeconds);
      overlay_.closeableInSeconds =
          std::max(0.0, config_->format(overlay_.kind).closeableAfterSeconds - overlay_.elapsedSeconds);
      overlay_.closeable = overlay_.closeableInSeconds <= kTimeEpsilon;
      if (overlay_.elapsedSeconds >= overlay_.lengthSeconds - kTimeEpsilon) endShow(true);
    }
    std::erase_if(banners_, [](const std::shared_ptr<BannerView>& b) { return b->isReleased(); });
    for (const auto& b : banners_) b->advance(dt, provider_, *config_, creativeCounter_);
  }
  // Outside the initialised block, so that queued not-initialised errors also reach their
  // handlers.
  deliver();
}

// --- events ---------------------------------------------------------------------------------------

void MediationManager::raise(std::function<void()> delivery) {
  // Read for each event: turning the switch off leaves events already queued to wait for
  // deliver().
  if (Settings::invokeEventsOnMainThread()) {
    queue_.push_back(std::move(delivery));
  } else {
    delivery();
  }
}

void MediationManager::deliver() {
  // Events raised by the handlers themselves wait for the next update: a handler that shows an ad
  // when another closes cannot keep this loop going.
  std::vector<std::function<void()>> batch;
  batch.swap(queue_);
  for (auto& d : batch) d();
}

void MediationManager::raiseLoaded(AdType type) {
  if (type == AdType::Rewarded) {
    raise([this] { onRewardedLoaded.invoke(); });
  } else {
    raise([this] { onInterstitialLoaded.invoke(); });
  }
}

void MediationManager::raiseFailedToLoad(AdType type, const ErrorCode& error) {
  if (type == AdType::Rewarded) {
    // The error is captured by value, since a queued delivery runs after the caller's temporary is
    // gone. The ad and text events below copy their arguments for the same reason.
    raise([this, error] { onRewardedFailedToLoad.invoke(error); });
  } else {
    raise([this, error] { onInterstitialFailedToLoad.invoke(error); });
  }
}

void MediationManager::raiseOpening(AdType type, const AdMetadata& ad) {
  if (type == AdType::Rewarded) {
    raise([this, ad] { onRewardedOpening.invoke(ad); });
  } else {
    raise([this, ad] { onInterstitialOpening.invoke(ad); });
  }
}

void MediationManager::raiseFailedToShow(AdType type, const std::string& text) {
  if (type == AdType::Rewarded) {
    raise([this, text] { onRewardedFailedToShow.invoke(text); });
  } else {
    raise([this, text] { onInterstitialFailedToShow.invoke(text); });
  }
}

void MediationManager::raiseClicked(AdType type) {
  if (type == AdType::Rewarded) {
    raise([this] { onRewardedClicked.invoke(); });
  } else {
    raise([this] { onInterstitialClicked.invoke(); });
  }
}

void MediationManager::raiseClosed(AdType type) {
  if (type == AdType::Rewarded) {
    raise([this] { onRewardedClosed.invoke(); });
  } else {
    raise([this] { onInterstitialClosed.invoke(); });
  }
}

}  // namespace sdk::ads
