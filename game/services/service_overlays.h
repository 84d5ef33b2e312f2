#pragma once
// Draws the ad stand-in's full-screen ads and banners and the review stand-in's rating dialog in
// the window, as overlays above the game's UI. Call once at start-up, before the window opens.
//
// A banner is the banner's size in density-independent pixels times kBannerUnitsPerDp canvas
// units, centred across the screen at the edge it is docked to. Scenes that show one keep every
// control and text out of that strip (kBannerSafeHeight above the bottom edge).
#include <optional>

#include "engine/render/ui_overlays.h"
#include "sdk/ads/banner_position.h"
#include "sdk/ads/banner_size.h"

inline constexpr float kBannerUnitsPerDp = 1.5F;
// The standard banner's height plus a margin, in canvas units.
inline constexpr float kBannerSafeHeight = 50.0F * kBannerUnitsPerDp + 10.0F;

void installServiceOverlays();
// The panel a banner of this size and position draws.
[[nodiscard]] std::optional<engine::UiOverlayPanel> bannerPanel(sdk::ads::BannerSize size,
                                                                sdk::ads::BannerPosition position);
