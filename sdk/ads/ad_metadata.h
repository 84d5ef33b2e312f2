#pragma once
// What the SDK tells about an ad that is opening: which format, ad unit, network and creative.
#include <string>

#include "sdk/ads/ad_type.h"

namespace sdk::ads {

struct AdMetadata {
  AdType type = AdType::Interstitial;
  std::string adUnitId;
  std::string network;
  std::string creativeId;
  std::string placement;  // empty for a plain request; "return-to-app" for the ad shown on return

  // One line for the log: "format=rewarded unit=... network=... creative=... placement=...".
  [[nodiscard]] std::string toString() const;
};

}  // namespace sdk::ads
