#pragma once
// Process-wide SDK settings, read when they matter: the event delivery switch each time an event
// arises, the configuration file and the seed when a manager is built.
//
// Event delivery: with invokeEventsOnMainThread on, events are queued and delivered from the
// manager's update(), which the game calls once per frame on its main loop, so handlers never run
// in the middle of one of the game's own calls into the SDK. With it off (the default, as the SDK
// ships) each event is delivered the moment it arises, from inside whatever SDK call raised it.
#include <cstdint>
#include <filesystem>

namespace sdk::ads {

class Settings {
 public:
  static void setInvokeEventsOnMainThread(bool on);
  [[nodiscard]] static bool invokeEventsOnMainThread();

  // The SDK's configuration file; by default assets/sdk/ads.json of the source tree. The game's
  // start-up points it into the assets folder it runs from.
  static void setConfigFile(const std::filesystem::path& file);
  [[nodiscard]] static std::filesystem::path configFile();

  // Seed of the random fill draws of managers built afterwards.
  static void setSeed(std::uint32_t seed);
  [[nodiscard]] static std::uint32_t seed();

  // Back to the shipped defaults (for tests).
  static void reset();
};

}  // namespace sdk::ads
