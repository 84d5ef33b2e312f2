/*
 * Both start and the registered method go through showAds, which does nothing while VexaAds has no
 * instance.
 */
#include "game/services/ad_showb.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"
#include "game/services/vexa_ads.h"

void AdShowb::fields(engine::Fields& f) {
  f.method("showAds", [this] { showAds(); });
}

void AdShowb::start() {
  showAds();
}

void AdShowb::showAds() {
  if (VexaAds::instance != nullptr) VexaAds::instance->ShowBanner();
}

DRIVETIME_REGISTER_COMPONENT(AdShowb)
