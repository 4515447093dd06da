/*
 * Draws every number from one shared generator, so an extra draw shifts all later results until
 * the next Seed.
 */
#include "engine/core/Random.h"

namespace eng {

std::mt19937& Random::gen() {
  static std::mt19937 g(12345);
  return g;
}

void Random::Seed(uint32_t seed) { gen().seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // This distribution includes both ends, hence hi - 1.
  return std::uniform_int_distribution<int>(lo, hi - 1)(gen());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(gen());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace eng
