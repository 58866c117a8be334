#include "engine/core/TextKeys.h"

namespace engine {

namespace {

TextKeyResolver& Resolver() {
  static TextKeyResolver resolver;
  return resolver;
}

// Starts at 1 so a cache that never resolved (generation 0) always resolves once.
uint64_t& Generation() {
  static uint64_t generation = 1;
  return generation;
}

}  // namespace

void SetTextKeyResolver(TextKeyResolver resolver) {
  Resolver() = std::move(resolver);
  InvalidateTextKeys();
}

std::string ResolveTextKey(std::string_view key) {
  return Resolver() ? Resolver()(key) : std::string(key);
}

uint64_t TextKeyGeneration() {
  return Generation();
}

void InvalidateTextKeys() {
  ++Generation();
}

}  // namespace engine
