/*
 * Names the screen anchors for a banner and gives each a readable text. toString is constexpr and
 * returns views of string literals, so a result can be kept for as long as the program runs.
 */
#pragma once
// Where a banner view is anchored on the screen.
#include <string_view>

namespace sdk::ads {

enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

[[nodiscard]] constexpr std::string_view toString(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return "top left";
    case BannerPosition::TopCenter: return "top centre";
    case BannerPosition::TopRight: return "top right";
    case BannerPosition::Center: return "centre";
    case BannerPosition::BottomLeft: return "bottom left";
    case BannerPosition::BottomCenter: return "bottom centre";
    case BannerPosition::BottomRight: return "bottom right";
  }
  // Reached only by a number cast to the enum that matches no anchor.
  return "unknown";
}

}  // namespace sdk::ads
