// Stub until the ad service lands.
#include "game/services/vexa_ads.h"

void VexaAds::ShowBanner() {}
void VexaAds::HideBanner() {}
void VexaAds::ShowInterstitial() {}
void VexaAds::ShowRewarded(const std::function<void()>& /*complete*/) {}
