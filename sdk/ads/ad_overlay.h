#pragma once
// What a full-screen ad puts on the screen, for the window to draw: which kind, how long it has
// left, and whether its close control is shown. Headless nothing draws it, but time still passes
// through the manager's update(), so an ad still ends and a video is still watched to its end.
#include "sdk/ads/ad_metadata.h"
#include "sdk/ads/ad_type.h"

namespace sdk::ads {

struct AdOverlay {
  bool visible = false;
  AdType kind = AdType::Interstitial;
  double lengthSeconds = 0.0;
  double elapsedSeconds = 0.0;
  double secondsLeft = 0.0;         // until the ad ends by itself (the countdown)
  bool closeable = false;           // the close control is shown
  double closeableInSeconds = 0.0;  // until it appears
  // A rewarded video pays only when it reaches its end; closing it earlier skips the reward.
  bool rewardOnEnd = false;
  AdMetadata ad;
};

}  // namespace sdk::ads
