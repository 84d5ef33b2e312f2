/*
 * Passes the request to the ad service's instance when one exists.
 */
#include "game/menus/interstitial_request.h"

#include "game/services/vexa_ads.h"

void RequestInterstitial() {
  if (VexaAds::instance) VexaAds::instance->ShowInterstitial();
}
