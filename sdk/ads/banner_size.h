/*
 * Gives each banner size its width and height and a readable name, both worked out by constexpr
 * switches with no stored state. A new size needs a case in both functions.
 */
#pragma once
// Banner sizes in density-independent pixels, as the renderer lays them out on the reference
// resolution.
#include <string_view>

namespace sdk::ads {

enum class BannerSize { Standard, Large, MediumRectangle, Leaderboard };

struct BannerDimensions {
  int width;
  int height;
};

[[nodiscard]] constexpr BannerDimensions dimensionsOf(BannerSize size) {
  switch (size) {
    case BannerSize::Standard: return {320, 50};
    case BannerSize::Large: return {320, 100};
    case BannerSize::MediumRectangle: return {300, 250};
    case BannerSize::Leaderboard: return {728, 90};
  }
  // A value outside the enum is laid out as a standard banner, so callers always get a usable,
  // non-zero area.
  return {320, 50};
}

[[nodiscard]] constexpr std::string_view toString(BannerSize size) {
  switch (size) {
    case BannerSize::Standard: return "standard";
    case BannerSize::Large: return "large";
    case BannerSize::MediumRectangle: return "medium rectangle";
    case BannerSize::Leaderboard: return "leaderboard";
  }
  return "unknown";
}

}  // namespace sdk::ads
