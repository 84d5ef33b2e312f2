/*
 * Decides load and show outcomes from one queue per format, falling back to a random draw for
 * loads and to opening for shows. Fill draws and network picks share one generator, so the order
 * of calls affects every later result for a given seed.
 */
#include "sdk/ads/simulated_provider.h"

namespace sdk::ads {
namespace {

// A draw in [0, 1) from the top 53 bits, so the sequence is the same with every standard library
// (the standard distributions may differ between implementations).
double unitDraw(std::mt19937& random) {
  // Separate statements fix which draw becomes the high half.
  const std::uint64_t hi = random();
  const std::uint64_t lo = random();
  const std::uint64_t bits = ((hi << 32U) | lo) >> 11U;
  // Dropping 11 of 64 bits leaves 53, which a double holds exactly. The largest result is 1 -
  // 2^-53, so a fill rate of 1 always fills and a rate of 0 never does.
  return static_cast<double>(bits) * 0x1.0p-53;
}

}  // namespace

SimulatedProvider::SimulatedProvider(std::uint32_t seed) : random_(seed) {}

void SimulatedProvider::setSeed(std::uint32_t seed) {
  // Scripted outcomes stay queued.
  random_.seed(seed);
}

void SimulatedProvider::scriptLoad(AdType type, LoadOutcome outcome) {
  loads_.at(indexOf(type)).push_back(outcome);
}

void SimulatedProvider::scriptShow(AdType type, ShowOutcome outcome) {
  shows_.at(indexOf(type)).push_back(outcome);
}

void SimulatedProvider::clearScript() {
  for (auto& q : loads_) q.clear();
  for (auto& q : shows_) q.clear();
}

std::size_t SimulatedProvider::scriptedLoads(AdType type) const {
  return loads_.at(indexOf(type)).size();
}
std::size_t SimulatedProvider::scriptedShows(AdType type) const {
  return shows_.at(indexOf(type)).size();
}

LoadOutcome SimulatedProvider::decideLoad(AdType type, double fillRate) {
  auto& q = loads_.at(indexOf(type));
  if (!q.empty()) {
    const LoadOutcome o = q.front();
    // A scripted outcome makes no draw, so the random sequence does not move on.
    q.pop_front();
    return o;
  }
  return unitDraw(random_) < fillRate ? LoadOutcome::fill() : LoadOutcome::noFill();
}

ShowOutcome SimulatedProvider::decideShow(AdType type) {
  auto& q = shows_.at(indexOf(type));
  if (q.empty()) return ShowOutcome::open();
  const ShowOutcome o = q.front();
  q.pop_front();
  return o;
}

std::string SimulatedProvider::pickNetwork(const std::vector<std::string>& networks) {
  if (networks.empty()) return "house";
  if (networks.size() == 1) return networks.front();
  // With three networks a draw of 0.7 gives 2.1, hence index 2.
  const auto i = static_cast<std::size_t>(unitDraw(random_) * static_cast<double>(networks.size()));
  return networks.at(std::min(i, networks.size() - 1));
}

}  // namespace sdk::ads
