// libFuzzer target: the Base64/AES decoder of the wire format on arbitrary input, plus round
// trips of arbitrary plaintext through the encoder.

#include "engine/crypto/Base64.h"
#include "engine/crypto/WireCipher.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
constexpr std::string_view kKey = "FuzzKey000000001";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  engine::crypto::CryptoResult decrypted = engine::crypto::DecryptFromBase64(input, kKey);
  if (!decrypted.Ok() && !decrypted.bytes.empty()) __builtin_trap();
  if (decrypted.Ok()) {
    // Whatever decrypts must encrypt back to a text that decrypts to the same bytes.
    auto again = engine::crypto::DecryptFromBase64(engine::crypto::EncryptToBase64(decrypted.bytes, kKey).bytes, kKey);
    if (!again.Ok() || again.bytes != decrypted.bytes) __builtin_trap();
  }

  if (auto bytes = engine::crypto::Base64Decode(input)) {
    if (bytes->size() != input.size() / 4 * 3 - (input.ends_with("==") ? 2 : input.ends_with("=") ? 1 : 0)) {
      __builtin_trap();
    }
  }
  if (engine::crypto::Base64Decode(engine::crypto::Base64Encode(input)) != std::string(input)) __builtin_trap();

  engine::crypto::CryptoResult encrypted = engine::crypto::EncryptToBase64(input, kKey);
  if (!encrypted.Ok()) __builtin_trap();
  if (engine::crypto::DecryptFromBase64(encrypted.bytes, kKey).bytes != input) __builtin_trap();
  return 0;
}
