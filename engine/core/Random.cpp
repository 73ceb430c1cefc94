/*
 * Serves every draw from one process-wide generator, built at first use. Each draw advances the
 * shared state, so repeating a run takes the same seed and the same sequence of calls. An extra
 * draw anywhere shifts all later results.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

// xoshiro256** with splitmix64 seeding: small, fast and the same on every platform, unlike the
// standard library's distributions.
struct Generator {
  uint64_t s[4];

  explicit Generator(uint64_t seed) { Seed(seed); }

  // The four words come from distinct inputs through a one-to-one mix, so even seed 0 cannot leave
  // the all-zero state, from which Next would return only zeros.
  void Seed(uint64_t seed) {
    for (uint64_t& word : s) {
      seed += 0x9e3779b97f4a7c15ULL;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }

  // k must be 1 to 63; 0 would shift by 64, which is undefined.
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }

  // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
  uint64_t Below(uint64_t bound) {
    uint64_t x = Next() >> 32;
    uint64_t m = x * bound;
    uint64_t low = m & 0xffffffffULL;
    if (low < bound) {
      // This is 2^32 mod bound. For bound 6 it is 4, so products whose low half is under 4 are
      // redrawn and each result keeps 715827882 draws.
      const uint64_t threshold = (0x100000000ULL - bound) % bound;
      while (low < threshold) {
        x = Next() >> 32;
        m = x * bound;
        low = m & 0xffffffffULL;
      }
    }
    return m >> 32;
  }
};

Generator& Shared() {
  static Generator generator(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

void Random::InitState(uint64_t seed) {
  Shared().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the full int range spans 2^32 - 1 and would overflow int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Shared().Below(span)));
}

float Random::value() {
  // A float holds 24 bits exactly, so the largest result is 16777215/16777216.
  return static_cast<float>(Shared().Next() >> 40) / static_cast<float>(1 << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
