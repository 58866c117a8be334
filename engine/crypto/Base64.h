#pragma once
// Standard Base64 (RFC 4648 section 4): the "+/" alphabet, "=" padding, no line breaks.

#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

// Empty for non-empty bytes only when the crypto library cannot be opened.
std::string Base64Encode(std::string_view bytes);

// Strict decoder: the length must be a multiple of 4, every character must belong to the
// alphabet, and "=" may only appear as the last one or two characters. White space is refused.
// Returns no value for anything else, and when the crypto library cannot be opened.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::crypto
