/*
 * Draws from one shared 64-bit Mersenne Twister, so a draw by one caller shifts what later callers
 * get. Until seed() is called it runs from a fixed seed.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g(12345);
  return g;
}
}  // namespace

void Random::seed(std::uint64_t seed) {
  gen().seed(seed);
}

float Random::range(float min, float max) {
  if (max < min) std::swap(min, max);
  // The closed upper bound: draw on [0, 1] inclusive.
  const double u = static_cast<double>(gen()() >> 11) / static_cast<double>((1ULL << 53) - 1);
  return static_cast<float>(min + (max - min) * u);
}

int Random::range(int min, int max) {
  // An empty or reversed range gives min without a draw.
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(gen());
}

float Random::value() {
  return range(0.0F, 1.0F);
}

}  // namespace engine
