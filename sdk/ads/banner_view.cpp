/*
 * Runs a banner view's life: show only sets a flag, and advance, called with each step of time,
 * moves the view from idle through loading to loaded, or to a timed retry. Release is final.
 */
#include "sdk/ads/banner_view.h"

#include <fmt/format.h>

#include "sdk/ads/simulated_provider.h"

namespace sdk::ads {
namespace {

// As for full-screen ads: frame times that add up to the delay but for rounding end the wait.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

BannerView::BannerView(BannerSize size, std::string adUnitId, BannerPosition position)
    : size_(size), adUnitId_(std::move(adUnitId)), position_(position) {}

void BannerView::setPosition(BannerPosition position) {
  if (!released_) position_ = position;
}

void BannerView::show() {
  if (!released_) shown_ = true;
}

// Does not stop a load already under way: advance checks the flag only while idle.
void BannerView::hide() {
  shown_ = false;
}

void BannerView::release() {
  shown_ = false;
  released_ = true;
}

void BannerView::advance(double dt, SimulatedProvider& provider, const AdsConfig& config, int& creativeCounter) {
  if (released_) return;
  const FormatSettings& format = config.format(AdType::Banner);
  switch (load_) {
    case Load::Idle:
      // A placed view that was never shown does not fetch ads.
      if (!shown_) return;
      load_ = Load::Loading;
      // This step's time already counts: a delay of 1.5 with a step of 0.1 leaves 1.4.
      timer_ = format.loadDelaySeconds - dt;
      break;
    case Load::Loading:
    case Load::Retrying: timer_ -= dt; break;
    case Load::Loaded: return;
  }
  if (timer_ > kTimeEpsilon) return;
  // The retry wait is over, so a full load delay starts; only a zero delay is decided in this same
  // call.
  if (load_ == Load::Retrying) {
    load_ = Load::Loading;
    timer_ = format.loadDelaySeconds;
    if (timer_ > kTimeEpsilon) return;
  }
  const LoadOutcome outcome = provider.decideLoad(AdType::Banner, format.fillRate);
  if (outcome.kind == LoadOutcome::Kind::Fill) {
    load_ = Load::Loaded;
    // Loaded is an end state, so the view keeps this one ad. The counter belongs to the caller and
    // rises before use: 0 gives "c-0001".
    ad_ = AdMetadata{AdType::Banner,
                     adUnitId_,
                     provider.pickNetwork(config.networks),
                     fmt::format("c-{:04}", ++creativeCounter),
                     {}};
  } else {
    load_ = Load::Retrying;
    timer_ = format.retryDelaySeconds;
  }
}

}  // namespace sdk::ads
