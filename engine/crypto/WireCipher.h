#pragma once
// The redeem wire format: JSON text -> AES-128-ECB (PKCS#7) -> standard Base64, and back.

#include "engine/crypto/Aes128Ecb.h"

#include <string_view>

namespace engine::crypto {

// Encrypts the UTF-8 bytes of `text` and returns the Base64 text. Fails only for a bad key (or
// with Internal when the crypto library cannot be opened).
CryptoResult EncryptToBase64(std::string_view text, std::string_view key);
// Reads Base64, decrypts and returns the plaintext bytes; every malformed input is reported
// through the error (bad Base64, bad length, bad padding, bad key), never thrown.
CryptoResult DecryptFromBase64(std::string_view base64, std::string_view key);

}  // namespace engine::crypto
