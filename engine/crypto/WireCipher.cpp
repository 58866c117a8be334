#include "engine/crypto/WireCipher.h"

#include "engine/crypto/Base64.h"

namespace engine::crypto {

CryptoResult EncryptToBase64(std::string_view text, std::string_view key) {
  CryptoResult encrypted = Aes128EcbEncrypt(text, key);
  if (!encrypted.Ok()) return encrypted;
  return {Base64Encode(encrypted.bytes), CryptoError::None};
}

CryptoResult DecryptFromBase64(std::string_view base64, std::string_view key) {
  if (key.size() != kAesBlockSize) return {{}, CryptoError::BadKey};
  std::optional<std::string> cipher = Base64Decode(base64);
  if (!cipher) return {{}, CryptoError::BadBase64};
  return Aes128EcbDecrypt(*cipher, key);
}

}  // namespace engine::crypto
