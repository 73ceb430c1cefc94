#pragma once

#include <cstdint>

namespace engine {

// The shared random generator. It is seeded from the clock at start-up unless a seed is given
// (--seed, tests), and then repeats exactly: the same seed gives the same boards on every machine.
class Random {
 public:
  static void InitState(uint64_t seed);
  // A uniformly drawn integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A uniformly drawn float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // in [0, 1]
};

}  // namespace engine
