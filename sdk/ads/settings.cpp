/*
 * Keeps the process-wide settings in one State object behind the static accessors. Its member
 * initialisers are the defaults, so reset() only assigns a new State.
 */
#include "sdk/ads/settings.h"

namespace sdk::ads {
namespace {

std::filesystem::path defaultConfigFile() {
#ifdef DRIVETIME_SOURCE_ASSETS
  return std::filesystem::path(DRIVETIME_SOURCE_ASSETS) / "sdk" / "ads.json";
#else
  // A relative path, resolved against the working directory of the process.
  return std::filesystem::path("assets") / "sdk" / "ads.json";
#endif
}

struct State {
  bool mainThread = false;
  std::filesystem::path configFile = defaultConfigFile();
  std::uint32_t seed = 1;
};

State& state() {
  // Built on first use, so a call from another file's static initialiser also finds it ready.
  static State s;
  return s;
}

}  // namespace

void Settings::setInvokeEventsOnMainThread(bool on) {
  state().mainThread = on;
}
bool Settings::invokeEventsOnMainThread() {
  return state().mainThread;
}
void Settings::setConfigFile(const std::filesystem::path& file) {
  state().configFile = file;
}
std::filesystem::path Settings::configFile() {
  return state().configFile;
}
void Settings::setSeed(std::uint32_t seed) {
  state().seed = seed;
}
std::uint32_t Settings::seed() {
  return state().seed;
}
void Settings::reset() {
  state() = State{};
}

}  // namespace sdk::ads
