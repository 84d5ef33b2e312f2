#pragma once
// The game's one source of randomness, seeded from the command line (--seed) so that a run can be
// repeated exactly.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(std::uint64_t seed);
  // Uniform in [min, max], both included.
  [[nodiscard]] static float range(float min, float max);
  // Uniform in [min, max), max excluded, as integer ranges usually are.
  [[nodiscard]] static int range(int min, int max);
  [[nodiscard]] static float value();
};

}  // namespace engine
