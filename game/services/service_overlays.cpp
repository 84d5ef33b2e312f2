// The ad stand-in's full-screen ads and banners and the review stand-in's rating dialog, drawn in
// the window through engine::UiOverlays. Call installServiceOverlays() once at start-up.
#include "game/services/service_overlays.h"

#include <algorithm>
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
using engine::UiOverlayDecor;
using engine::UiOverlayPanel;

// Opaque panel and readable button colours: white on each of these is at least 4.5:1.
constexpr Color kPanel{0.118F, 0.165F, 0.227F, 1.0F};
constexpr Color kClose{0.753F, 0.224F, 0.169F, 1.0F};
constexpr Color kQuiet{0.29F, 0.31F, 0.36F, 1.0F};
constexpr Color kStar{0.949F, 0.788F, 0.298F, 1.0F};
// The full-screen ad's picture and marks.
constexpr Color kMarkText{0.227F, 0.165F, 0.0F, 1.0F};
constexpr Color kCreative{0.047F, 0.318F, 0.42F, 1.0F};
constexpr Color kCreativeText{0.85F, 0.92F, 0.96F, 1.0F};
constexpr Color kRoad{0.17F, 0.18F, 0.21F, 1.0F};
constexpr Color kLane{0.95F, 0.95F, 0.9F, 1.0F};
constexpr Color kTrack{0.06F, 0.09F, 0.13F, 1.0F};
constexpr Color kRing{0.75F, 0.78F, 0.84F, 1.0F};
constexpr Color kBannerText{0.13F, 0.15F, 0.19F, 1.0F};
constexpr Color kBannerLine{0.33F, 0.36F, 0.41F, 1.0F};

// Until when (unscaled seconds) the thank-you after a rating shows.
double gThanksUntil = -1.0;

// A full-screen ad: a header with the ad mark and the close control, the ad's picture (a sample
// creative: the stand-in has no partner's video to play), how long it runs on, as a line and a bar.
// Tapping anywhere on the panel is a click on the ad.
std::optional<UiOverlayPanel> fullScreenAd() {
  auto manager = VexaAds::_manager;
  if (!manager || !manager->overlay().visible) return std::nullopt;
  const sdk::ads::AdOverlay& ad = manager->overlay();
  const bool video = ad.kind == sdk::ads::AdType::Rewarded;
  UiOverlayPanel p;
  p.backdrop = Color{0.0F, 0.0F, 0.0F, 0.92F};
  p.color = kPanel;
  p.size = {960.0F, 560.0F};  // 160..1120 across, 80..640 down
  p.title = video ? "Rewarded video" : "Advertisement";
  p.titleSize = 34.0F;
  p.onPanelClick = [manager] { manager->clickOverlay(); };
  const auto decor = [&p](glm::vec2 centre, glm::vec2 size, Color color,
                          engine::UiShape shape = engine::UiShape::RoundedRect) {
    UiOverlayDecor d;
    d.centre = centre;
    d.size = size;
    d.color = color;
    d.shape = shape;
    p.decor.push_back(d);
    return &p.decor.back();
  };
  const auto text = [&p](glm::vec2 centre, glm::vec2 size, std::string words, float pixels, Color color,
                         engine::UiTextAlign align = engine::UiTextAlign::Left) {
    UiOverlayDecor d;
    d.centre = centre;
    d.size = size;
    d.text = std::move(words);
    d.textSize = pixels;
    d.textColor = color;
    d.align = align;
    p.decor.push_back(std::move(d));
  };

  UiOverlayDecor* mark = decor({222.0F, 127.0F}, {76.0F, 38.0F}, kStar);
  mark->text = "AD";
  mark->textSize = 22.0F;
  mark->textColor = kMarkText;

  // The picture: sky, a sun (or the video's play mark), a road with its lane marks.
  decor({640.0F, 330.0F}, {880.0F, 300.0F}, kCreative)->cornerShare = 0.08F;
  if (video) {
    UiOverlayDecor* play = decor({960.0F, 262.0F}, {118.0F, 118.0F}, Color::white(), engine::UiShape::Circle);
    play->text = "\u25B6";
    play->textSize = 54.0F;
    play->textColor = kClose;
  } else {
    decor({960.0F, 262.0F}, {118.0F, 118.0F}, kStar, engine::UiShape::Circle);
  }
  decor({640.0F, 436.0F}, {880.0F, 40.0F}, kRoad, engine::UiShape::Rect);
  for (int i = 0; i < 8; ++i)
    decor({255.0F + 110.0F * static_cast<float>(i), 436.0F}, {46.0F, 6.0F}, kLane, engine::UiShape::Rect);
  text({506.0F, 238.0F}, {540.0F, 60.0F}, "Sample ad", 46.0F, Color::white());
  text({506.0F, 292.0F}, {540.0F, 36.0F}, "Partners' ads appear in this space.", 24.0F, kCreativeText);
  UiOverlayDecor* more = decor({326.0F, 356.0F}, {180.0F, 46.0F}, Color::white());
  more->cornerShare = 0.5F;
  more->text = "Learn more";
  more->textSize = 22.0F;
  more->textColor = kCreative;

  // How long it runs on.
  const int left = static_cast<int>(std::ceil(ad.secondsLeft));
  text({640.0F, 528.0F}, {880.0F, 40.0F},
       ad.rewardOnEnd ? fmt::format("Watch to the end for your reward: {} s left", left)
                      : fmt::format("Ends in {} s", left),
       26.0F, p.bodyColor, engine::UiTextAlign::Center);
  decor({640.0F, 584.0F}, {880.0F, 14.0F}, kTrack)->cornerShare = 0.5F;
  if (ad.lengthSeconds > 0.0) {
    UiOverlayDecor* bar = decor({640.0F, 584.0F}, {880.0F, 14.0F}, kStar);
    bar->cornerShare = 0.5F;
    bar->fillAmount = static_cast<float>(std::clamp(ad.elapsedSeconds / ad.lengthSeconds, 0.0, 1.0));
  }

  if (ad.closeable) {
    p.buttons.push_back(UiOverlayButton{
        "Close", {1030.0F, 127.0F}, {140, 52}, kClose, Color::white(), [manager] { manager->closeOverlay(); }});
  } else {
    // Until the close control comes: a ring with the seconds to wait.
    UiOverlayDecor* wait = decor({1066.0F, 127.0F}, {54.0F, 54.0F}, kRing, engine::UiShape::Ring);
    wait->cornerShare = 0.09F;
    wait->text = std::to_string(static_cast<int>(std::ceil(ad.closeableInSeconds)));
    wait->textSize = 24.0F;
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
  // Not the colour of the menus' windows: the toast is over one and must not read as part of it.
  p.color = kCreative;
  p.size = {600.0F, 150.0F};
  p.title = "Thank you!";
  p.titleColor = kStar;
  p.body = "Your rating helps the game grow.";
  p.bodyColor = Color::white();
  for (const float x : {380.0F, 900.0F}) {
    UiOverlayDecor star;
    star.centre = {x, 330.0F};
    star.size = {56.0F, 56.0F};
    star.text = "\u2605";
    star.textSize = 44.0F;
    star.textColor = kStar;
    p.decor.push_back(star);
  }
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
  // A sample creative, as on the full-screen ads: the ad mark, a headline and line, a call to
  // action at the right. Laid out from the banner's own edges, so every banner size keeps it.
  p.color = Color{0.97F, 0.97F, 0.95F, 1.0F};
  const float left = p.centre.x - p.size.x * 0.5F;
  const float right = p.centre.x + p.size.x * 0.5F;
  const float upper = p.centre.y - p.size.y * 0.5F;
  const float cy = p.centre.y;
  const auto add = [&p](glm::vec2 centre, glm::vec2 extent, Color color, std::string text, float pixels,
                        Color textColor, engine::UiTextAlign align = engine::UiTextAlign::Center) {
    UiOverlayDecor d;
    d.centre = centre;
    d.size = extent;
    d.color = color;
    d.text = std::move(text);
    d.textSize = pixels;
    d.textColor = textColor;
    d.align = align;
    p.decor.push_back(std::move(d));
  };
  add({left + 32.0F, upper + 20.0F}, {44.0F, 24.0F}, kStar, "AD", 16.0F, kMarkText);
  const float textLeft = left + 64.0F;
  const float textWidth = right - 130.0F - textLeft;
  add({textLeft + textWidth * 0.5F, cy - 12.0F}, {textWidth, 28.0F}, Color::clear(), "Sample ad", 22.0F, kBannerText,
      engine::UiTextAlign::Left);
  add({textLeft + textWidth * 0.5F, cy + 15.0F}, {textWidth, 22.0F}, Color::clear(), "Partners' ads appear here.",
      16.0F, kBannerLine, engine::UiTextAlign::Left);
  add({right - 62.0F, cy}, {100.0F, std::min(40.0F, p.size.y - 20.0F)}, kCreative, "Open", 18.0F, Color::white());
  p.decor.back().cornerShare = 0.5F;
  return p;
}

void installServiceOverlays() {
  engine::UiOverlays::add(10, fullScreenAd);
  engine::UiOverlays::add(5, banner);
  engine::UiOverlays::add(20, ratingDialog);
  engine::UiOverlays::add(21, thanks);
}
