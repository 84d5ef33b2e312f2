#pragma once
// The kinds of ad the SDK serves. Banners sit in a corner of the screen while the game runs;
// interstitials and rewarded videos cover the whole screen until they end or are closed.
#include <string_view>

namespace sdk::ads {

enum class AdType { Banner, Interstitial, Rewarded };

inline constexpr AdType kAllAdTypes[] = {AdType::Banner, AdType::Interstitial, AdType::Rewarded};

// "banner", "interstitial", "rewarded": the names used in the configuration file and in metadata.
[[nodiscard]] constexpr std::string_view toString(AdType type) {
  switch (type) {
    case AdType::Banner: return "banner";
    case AdType::Interstitial: return "interstitial";
    case AdType::Rewarded: return "rewarded";
  }
  return "unknown";
}

[[nodiscard]] constexpr int indexOf(AdType type) {
  return static_cast<int>(type);
}

}  // namespace sdk::ads
