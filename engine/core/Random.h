#pragma once
#include <cstdint>
#include <random>

namespace eng {

/// The game's random numbers: seeded afresh by every engine, so runs and tests repeat.
class Random {
 public:
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  static float value();
  static void Seed(uint32_t seed);

 private:
  static std::mt19937& gen();
};

}  // namespace eng
