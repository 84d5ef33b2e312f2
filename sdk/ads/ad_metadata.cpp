/*
 * Formats an ad's metadata as one log line, with an empty placement written as "default" so that
 * no field looks cut off.
 */
#include "sdk/ads/ad_metadata.h"

#include <fmt/format.h>

namespace sdk::ads {

std::string AdMetadata::toString() const {
  return fmt::format("format={} unit={} network={} creative={} placement={}", sdk::ads::toString(type), adUnitId,
                     network, creativeId, placement.empty() ? "default" : placement);
}

}  // namespace sdk::ads
