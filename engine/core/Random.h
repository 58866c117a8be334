#pragma once
// The one shared random generator of the game (main thread). Seeded from --seed in the
// runner and by tests; the sequence for a seed is the same on every platform and build.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value01();
  static uint64_t NextU64();
};

}  // namespace engine
