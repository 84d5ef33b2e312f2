// The ad stand-in's full-screen ads and banners and the review stand-in's rating dialog, drawn in
// the window through engine::UiOverlays. Call installServiceOverlays() once at start-up.
#include "game/services/service_overlays.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/render/ui_overlays.h"
#include "game/services/vexa_ads.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/mediation_manager.h"
#include "sdk/review/review_service.h"

namespace {

using engine::Color;
using engine::UiOverlayButton;
using engine::UiOverlayPanel;

// Opaque panel and readable button colours: white on each of these is at least 4.5:1.
constexpr Color kPanel{0.118F, 0.165F, 0.227F, 1.0F};
constexpr Color kClose{0.753F, 0.224F, 0.169F, 1.0F};
constexpr Color kQuiet{0.29F, 0.31F, 0.36F, 1.0F};
constexpr Color kStar{0.949F, 0.788F, 0.298F, 1.0F};

// Until when (unscaled seconds) the thank-you after a rating shows.
double gThanksUntil = -1.0;

std::optional<UiOverlayPanel> fullScreenAd() {
  auto manager = VexaAds::_manager;
  if (!manager || !manager->overlay().visible) return std::nullopt;
  const sdk::ads::AdOverlay& ad = manager->overlay();
  UiOverlayPanel p;
  p.backdrop = Color{0.0F, 0.0F, 0.0F, 0.92F};
  p.color = kPanel;
  p.title = ad.kind == sdk::ads::AdType::Rewarded ? "Rewarded video" : "Advertisement";
  p.body = ad.rewardOnEnd
               ? fmt::format("Watch to the end for your reward: {} s left", static_cast<int>(std::ceil(ad.secondsLeft)))
               : fmt::format("Ends in {} s", static_cast<int>(std::ceil(ad.secondsLeft)));
  p.onPanelClick = [manager] { manager->clickOverlay(); };
  if (ad.closeable) {
    // The panel's top-right corner, inside it.
    p.buttons.push_back(UiOverlayButton{"Close",
                                        {p.centre.x + p.size.x * 0.5F - 100.0F, p.centre.y - p.size.y * 0.5F + 50.0F},
                                        {140, 56},
                                        kClose,
                                        Color::white(),
                                        [manager] { manager->closeOverlay(); }});
  } else {
    p.body += fmt::format("\nClose in {} s", static_cast<int>(std::ceil(ad.closeableInSeconds)));
  }
  return p;
}

std::optional<UiOverlayPanel> banner() {
  auto manager = VexaAds::_manager;
  if (!manager) return std::nullopt;
  for (const auto& view : manager->visibleBanners()) {
    if (auto p = bannerPanel(view->size(), view->position())) return p;  // one banner at a time is what the game shows
  }
  return std::nullopt;
}

std::optional<UiOverlayPanel> ratingDialog() {
  auto& review = sdk::review::ReviewService::instance();
  if (!review.dialog().visible) return std::nullopt;
  UiOverlayPanel p;
  p.color = kPanel;
  p.size = {640.0F, 380.0F};
  p.title = "Enjoying Drive Time?";
  p.body = "Tap a star to rate it.";
  for (int star = 1; star <= 5; ++star) {
    UiOverlayButton b{"\u2605",
                      {640.0F + 84.0F * static_cast<float>(star - 3), 365.0F},
                      {76.0F, 76.0F},
                      Color::clear(),
                      kStar,
                      [star] {
                        sdk::review::ReviewService::instance().closeDialog(star);
                        gThanksUntil = engine::Time::unscaledTime() + 2.0;
                      }};
    b.labelScale = 0.95F;
    p.buttons.push_back(std::move(b));
  }
  p.buttons.push_back(UiOverlayButton{"Not now", {640.0F, 480.0F}, {200.0F, 56.0F}, kQuiet, Color::white(), [] {
                                        sdk::review::ReviewService::instance().closeDialog(0);
                                      }});
  return p;
}

std::optional<UiOverlayPanel> thanks() {
  if (engine::Time::unscaledTime() >= gThanksUntil) return std::nullopt;
  UiOverlayPanel p;
  p.modal = false;
  p.backdrop = Color::clear();
  p.color = kPanel;
  p.size = {520.0F, 150.0F};
  p.title = "Thank you!";
  p.titleColor = kStar;
  p.body = "Your rating helps the game grow.";
  return p;
}

}  // namespace

std::optional<UiOverlayPanel> bannerPanel(sdk::ads::BannerSize size, sdk::ads::BannerPosition position) {
  const sdk::ads::BannerDimensions d = sdk::ads::dimensionsOf(size);
  UiOverlayPanel p;
  p.modal = false;
  p.backdrop = Color::clear();
  p.size = glm::vec2(static_cast<float>(d.width), static_cast<float>(d.height)) * kBannerUnitsPerDp;
  const bool top = position == sdk::ads::BannerPosition::TopLeft || position == sdk::ads::BannerPosition::TopCenter ||
                   position == sdk::ads::BannerPosition::TopRight;
  const bool middle = position == sdk::ads::BannerPosition::Center;
  p.dock = top ? engine::UiOverlayDock::Top : middle ? engine::UiOverlayDock::Centre : engine::UiOverlayDock::Bottom;
  p.centre = {640.0F, top ? p.size.y * 0.5F : middle ? 360.0F : 720.0F - p.size.y * 0.5F};
  p.color = Color{0.95F, 0.95F, 0.85F, 1.0F};
  p.title = "Ad banner";
  p.titleColor = Color{0.2F, 0.2F, 0.2F, 1.0F};
  p.titleSize = 20.0F;
  return p;
}

void installServiceOverlays() {
  engine::UiOverlays::add(10, fullScreenAd);
  engine::UiOverlays::add(5, banner);
  engine::UiOverlays::add(20, ratingDialog);
  engine::UiOverlays::add(21, thanks);
}
