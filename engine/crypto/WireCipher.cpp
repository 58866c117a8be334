#include "engine/crypto/WireCipher.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoLibrary.h"

namespace engine::crypto {

CryptoResult EncryptToBase64(std::string_view text, std::string_view key) {
  CryptoResult encrypted = Aes128EcbEncrypt(text, key);
  if (!encrypted.Ok()) return encrypted;
  std::string text64 = Base64Encode(encrypted.bytes);
  if (text64.empty()) return {{}, CryptoError::Internal};  // the ciphertext never is
  return {std::move(text64), CryptoError::None};
}

CryptoResult DecryptFromBase64(std::string_view base64, std::string_view key) {
  if (key.size() != kAesBlockSize) return {{}, CryptoError::BadKey};
  // Without the library the decoder refuses everything; that is no fault of the text.
  if (Crypto() == nullptr) return {{}, CryptoError::Internal};
  std::optional<std::string> cipher = Base64Decode(base64);
  if (!cipher) return {{}, CryptoError::BadBase64};
  return Aes128EcbDecrypt(*cipher, key);
}

}  // namespace engine::crypto
