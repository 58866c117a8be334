#include "sdk/rdm/RdmRandom.h"

#include <random>

namespace RdmNS {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(20261223);
  return generator;
}

}  // namespace

int RdmRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float RdmRandom::Range(float minInclusive, float maxInclusive) {
  const double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937_64::max());
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

}  // namespace RdmNS
