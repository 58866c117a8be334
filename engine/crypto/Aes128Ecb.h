#pragma once
// AES-128 in ECB mode with PKCS#7 padding, as the redeem service's wire format requires (no IV:
// equal plaintext blocks give equal ciphertext blocks, so the peers must not rely on secrecy of
// structure, and the service guards against replays on its own side).
//
// Thread-safe: the cipher is fetched once per process and every thread reuses one context of
// its own, so servers may call this from any worker thread.

#include <string>
#include <string_view>

namespace engine::crypto {

enum class CryptoError {
  None = 0,
  BadBase64,   // the text is not standard Base64
  BadLength,   // the ciphertext is empty or not a multiple of the 16-byte block
  BadPadding,  // the last block does not end in valid PKCS#7 padding (also what a wrong key gives)
  BadKey,      // the key is not exactly 16 bytes
  Internal,    // OpenSSL failed for another reason, or could not be opened
};

std::string_view CryptoErrorText(CryptoError error);

struct CryptoResult {
  std::string bytes;  // plaintext or ciphertext; empty on failure
  CryptoError error = CryptoError::None;
  bool Ok() const { return error == CryptoError::None; }
};

constexpr size_t kAesBlockSize = 16;

// Encrypts `plain`; the result is always a non-empty multiple of 16 bytes (a full block of
// padding is added when `plain` already is a multiple of 16).
CryptoResult Aes128EcbEncrypt(std::string_view plain, std::string_view key);
// Decrypts and strips the padding; reports failure instead of throwing.
CryptoResult Aes128EcbDecrypt(std::string_view cipher, std::string_view key);

}  // namespace engine::crypto
