#pragma once
// Text keys: the engine shows player-visible strings by key and leaves the tables to the game,
// which installs the resolver at start-up. Without one, a key resolves to itself.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

using TextKeyResolver = std::function<std::string(std::string_view key)>;

void SetTextKeyResolver(TextKeyResolver resolver);
std::string ResolveTextKey(std::string_view key);
// Bumped whenever the resolver or what it resolves to changes; cached resolutions compare it.
uint64_t TextKeyGeneration();
void InvalidateTextKeys();

}  // namespace engine
