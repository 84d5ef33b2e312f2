// The ad stand-in's full-screen ads and banners and the review stand-in's rating dialog, drawn in
// the window through engine::UiOverlays. Call installServiceOverlays() once at start-up.
#include "game/services/service_overlays.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/render/ui_overlays.h"
#include "game/services/vexa_ads.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/mediation_manager.h"
#include "sdk/review/review_service.h"

void installServiceOverlays() {
  using engine::UiOverlayButton;
  using engine::UiOverlayPanel;
  engine::UiOverlays::add(10, []() -> std::optional<UiOverlayPanel> {
    auto manager = VexaAds::_manager;
    if (!manager || !manager->overlay().visible) return std::nullopt;
    const sdk::ads::AdOverlay& ad = manager->overlay();
    UiOverlayPanel p;
    p.backdrop = engine::Color{0.0F, 0.0F, 0.0F, 0.92F};
    p.title = ad.kind == sdk::ads::AdType::Rewarded ? "Rewarded video" : "Advertisement";
    p.body = ad.rewardOnEnd ? fmt::format("Watch to the end for your reward: {} s left",
                                          static_cast<int>(std::ceil(ad.secondsLeft)))
                            : fmt::format("Ends in {} s", static_cast<int>(std::ceil(ad.secondsLeft)));
    p.onPanelClick = [manager] { manager->clickOverlay(); };
    if (ad.closeable) {
      p.buttons.push_back(UiOverlayButton{"Close", {1010, 150}, {140, 56}, engine::Color{0.8F, 0.25F, 0.25F, 1.0F},
                                          engine::Color::white(), [manager] { manager->closeOverlay(); }});
    } else {
      p.body += fmt::format("\nClose in {} s", static_cast<int>(std::ceil(ad.closeableInSeconds)));
    }
    return p;
  });
  engine::UiOverlays::add(5, []() -> std::optional<UiOverlayPanel> {
    auto manager = VexaAds::_manager;
    if (!manager) return std::nullopt;
    for (const auto& view : manager->visibleBanners()) {
      UiOverlayPanel p;
      p.modal = false;
      p.backdrop = engine::Color::clear();
      const bool top = view->position() == sdk::ads::BannerPosition::TopLeft ||
                       view->position() == sdk::ads::BannerPosition::TopCenter ||
                       view->position() == sdk::ads::BannerPosition::TopRight;
      p.size = {468.0F, 60.0F};
      p.centre = {640.0F, top ? 30.0F : 690.0F};
      p.color = engine::Color{0.95F, 0.95F, 0.85F, 0.95F};
      p.title = "Ad banner";
      p.titleSize = 20.0F;
      return p;  // one banner at a time is what the game shows
    }
    return std::nullopt;
  });
  engine::UiOverlays::add(20, []() -> std::optional<UiOverlayPanel> {
    auto& review = sdk::review::ReviewService::instance();
    if (!review.dialog().visible) return std::nullopt;
    UiOverlayPanel p;
    p.size = {620.0F, 320.0F};
    p.title = "Enjoying Drive Time?";
    p.body = "Tap a star to rate it.";
    for (int star = 1; star <= 5; ++star) {
      p.buttons.push_back(UiOverlayButton{fmt::format("{}", star), {400.0F + 80.0F * static_cast<float>(star), 390.0F},
                                          {64.0F, 64.0F}, engine::Color{0.95F, 0.78F, 0.2F, 1.0F}, engine::Color::black(),
                                          [star] { sdk::review::ReviewService::instance().closeDialog(star); }});
    }
    p.buttons.push_back(UiOverlayButton{"Not now", {640.0F, 470.0F}, {180.0F, 50.0F}, engine::Color{0.4F, 0.4F, 0.45F, 1.0F},
                                        engine::Color::white(), [] { sdk::review::ReviewService::instance().closeDialog(0); }});
    return p;
  });
}
