#include "engine/crypto/Aes128Ecb.h"

#include <memory>

#include "engine/crypto/CryptoLibrary.h"

namespace engine::crypto {
namespace {

// Only made once the library is open, so the library is there when they run.
struct CipherDeleter {
  void operator()(EVP_CIPHER* cipher) const { Crypto()->cipher_free(cipher); }
};
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { Crypto()->cipher_ctx_free(ctx); }
};

// Fetched once: an explicit fetch avoids the per-call provider lookup of EVP_aes_128_ecb().
const EVP_CIPHER* Cipher(const CryptoApi& api) {
  static const std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
      api.cipher_fetch(nullptr, "AES-128-ECB", nullptr));
  return cipher.get();
}

// One context per thread, re-initialised for each call; creating a context per call costs
// about three times as much as the cipher work on small bodies.
EVP_CIPHER_CTX* ThreadContext(const CryptoApi& api) {
  thread_local const std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(api.cipher_ctx_new());
  return ctx.get();
}

CryptoResult Run(std::string_view input, std::string_view key, bool encrypt) {
  if (key.size() != kAesBlockSize) return {{}, CryptoError::BadKey};
  if (!encrypt && (input.empty() || input.size() % kAesBlockSize != 0)) {
    return {{}, CryptoError::BadLength};
  }
  const CryptoApi* api = Crypto();
  if (api == nullptr) return {{}, CryptoError::Internal};
  const EVP_CIPHER* cipher = Cipher(*api);
  EVP_CIPHER_CTX* ctx = ThreadContext(*api);
  if (cipher == nullptr || ctx == nullptr) return {{}, CryptoError::Internal};
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (api->cipher_init(ctx, cipher, keyBytes, nullptr, encrypt ? 1 : 0, nullptr) != 1) {
    return {{}, CryptoError::Internal};
  }
  std::string out(input.size() + kAesBlockSize, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  if (api->cipher_update(ctx, outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
    return {{}, CryptoError::Internal};
  }
  int tail = 0;
  if (api->cipher_final(ctx, outBytes + written, &tail) != 1) {
    // Only the decrypt direction can fail here: the final block's padding did not check out.
    return {{}, encrypt ? CryptoError::Internal : CryptoError::BadPadding};
  }
  out.resize(static_cast<size_t>(written + tail));
  return {std::move(out), CryptoError::None};
}

}  // namespace

std::string_view CryptoErrorText(CryptoError error) {
  switch (error) {
    case CryptoError::None: return "ok";
    case CryptoError::BadBase64: return "invalid base64 text";
    case CryptoError::BadLength: return "ciphertext length is not a positive multiple of 16";
    case CryptoError::BadPadding: return "bad padding (or wrong key)";
    case CryptoError::BadKey: return "key must be 16 bytes";
    case CryptoError::Internal: return "cipher failure";
  }
  return "unknown error";
}

CryptoResult Aes128EcbEncrypt(std::string_view plain, std::string_view key) { return Run(plain, key, true); }

CryptoResult Aes128EcbDecrypt(std::string_view cipher, std::string_view key) { return Run(cipher, key, false); }

}  // namespace engine::crypto
