/*
 * Forwards both kinds of draw to the engine's generator, adding no state or seed of its own.
 */
#include "sdk/rdm/RdmRandom.h"

#include "engine/core/Random.h"

namespace RdmNS {

int RdmRandom::Range(int minInclusive, int maxExclusive) { return engine::Random::Range(minInclusive, maxExclusive); }

float RdmRandom::Range(float minInclusive, float maxInclusive) {
  return engine::Random::Range(minInclusive, maxInclusive);
}

}  // namespace RdmNS
