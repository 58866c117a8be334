#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast, and the same sequence everywhere
// (the standard distributions are not specified bit-for-bit, so none are used).
struct Generator {
  uint64_t s[4];

  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  void Seed(uint64_t seed) {
    for (auto& word : s) word = SplitMix(seed);
  }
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
};

Generator& Shared() {
  static Generator g = [] {
    Generator x;
    x.Seed(0);
    return x;
  }();
  return g;
}

}  // namespace

void Random::Seed(uint64_t seed) { Shared().Seed(seed); }

uint64_t Random::NextU64() { return Shared().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do {
    v = Shared().Next();
  } while (v >= limit);
  return int(int64_t(minInclusive) + int64_t(v % span));
}

float Random::Value01() {
  // 24 random bits mapped onto [0, 1], both ends reachable.
  return float(Shared().Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value01();
}

}  // namespace engine
