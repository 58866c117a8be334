#pragma once
// The random source of the reward rules. It draws from the engine's shared generator, so one
// seed makes a whole run (and every test) repeatable.

namespace RdmNS {

class RdmRandom {
 public:
  // Uniform integer in [minInclusive, maxExclusive).
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive], both ends included.
  static float Range(float minInclusive, float maxInclusive);
};

}  // namespace RdmNS
