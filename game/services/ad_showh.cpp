/*
 * Despite its name, showAds calls HideBanner, from start or the registered method, and only while
 * a VexaAds instance exists.
 */
#include "game/services/ad_showh.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"
#include "game/services/vexa_ads.h"

void AdShowh::fields(engine::Fields& f) {
  f.method("showAds", [this] { showAds(); });
}

void AdShowh::start() {
  showAds();
}

void AdShowh::showAds() {
  if (VexaAds::instance != nullptr) VexaAds::instance->HideBanner();
}

DRIVETIME_REGISTER_COMPONENT(AdShowh)
