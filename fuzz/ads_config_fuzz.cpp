// The ad SDK's configuration on any bytes: the reader never throws, a refusal says where and why,
// and a configuration it accepts holds what the SDK relies on and runs a manager through loads,
// shows and banners without a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sdk/ads/ads.h"

namespace {

bool finiteAndInRange(const sdk::ads::FormatSettings& f) {
  return std::isfinite(f.fillRate) && f.fillRate >= 0.0 && f.fillRate <= 1.0 && std::isfinite(f.loadDelaySeconds) &&
         f.loadDelaySeconds >= 0.0 && std::isfinite(f.showLengthSeconds) && f.showLengthSeconds > 0.0 &&
         std::isfinite(f.retryDelaySeconds) && f.retryDelaySeconds > 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sdk::ads;
  (void)fuzz::scratchDir();  // quiets the log
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<AdsConfig> config = AdsConfig::parse(bytes, "ads.json", error);
  if (!config) {
    fuzz::check(error.rfind("ads.json: ", 0) == 0, "a refusal does not name the file");
    return 0;
  }
  fuzz::check(!config->managers.empty(), "accepted without a manager");
  for (AdType type : kAllAdTypes) fuzz::check(finiteAndInRange(config->format(type)), "accepted a bad format value");
  for (auto name : {AdsConfig::kNotInitialized, AdsConfig::kNoFill, AdsConfig::kNotReady, AdsConfig::kAlreadyShowing}) {
    fuzz::check(config->hasError(name), "accepted without a required error");
  }
  fuzz::check(std::isfinite(config->interstitialCapping.minIntervalSeconds), "accepted an infinite interval");

  Settings::setInvokeEventsOnMainThread(true);
  MediationManager manager(std::move(config), 0, 1);
  fuzz::check(manager.initialize(), "an accepted configuration does not initialise");
  auto banner = manager.getBannerView(BannerSize::Standard);
  banner->show();
  for (int i = 0; i < 40; ++i) {
    manager.update(0.5);
    if (i % 8 == 0) manager.show(AdType::Interstitial);
    if (i % 8 == 4) manager.show(AdType::Rewarded);
    if (i % 5 == 0) manager.closeOverlay();
  }
  banner->release();
  manager.update(0.1);
  return 0;
}
