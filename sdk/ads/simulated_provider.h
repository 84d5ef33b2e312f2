#pragma once
// The simulated ad networks behind a manager: it decides how each load and each show turns out.
//
// Tests script outcomes per format; a scripted outcome is used by the next decision of that format
// (first in, first out). With nothing scripted, a load fills with the format's fill rate, drawn
// from a seeded generator so that a run is reproducible, and a show opens.
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "sdk/ads/ad_type.h"
#include "sdk/ads/load_outcome.h"
#include "sdk/ads/show_outcome.h"

namespace sdk::ads {

class SimulatedProvider {
 public:
  explicit SimulatedProvider(std::uint32_t seed = 1);

  void setSeed(std::uint32_t seed);

  void scriptLoad(AdType type, LoadOutcome outcome);
  void scriptShow(AdType type, ShowOutcome outcome);
  void clearScript();
  [[nodiscard]] std::size_t scriptedLoads(AdType type) const;
  [[nodiscard]] std::size_t scriptedShows(AdType type) const;

  // Used by the manager when a load's delay has passed and when a loaded ad is asked to show.
  LoadOutcome decideLoad(AdType type, double fillRate);
  ShowOutcome decideShow(AdType type);
  // The network that served a filled ad, one of `networks`, drawn from the same generator.
  std::string pickNetwork(const std::vector<std::string>& networks);

 private:
  std::mt19937 random_;
  std::array<std::deque<LoadOutcome>, 3> loads_;
  std::array<std::deque<ShowOutcome>, 3> shows_;
};

}  // namespace sdk::ads
