/*
 * Hashes bytes with an MD5 implementation that is fetched from libcrypto on first use and then
 * kept, and spells the digest in hexadecimal.
 */
#include "engine/crypto/Md5.h"

#include <memory>

#include "engine/crypto/CryptoLibrary.h"

namespace engine::crypto {
namespace {

// Only made once the library is open, so the library is there when it runs.
struct MdDeleter {
  void operator()(EVP_MD* md) const { Crypto()->md_free(md); }
};

const EVP_MD* Md5(const CryptoApi& api) {
  // A failed fetch is kept too: the pointer stays null and later calls return an empty string.
  static const std::unique_ptr<EVP_MD, MdDeleter> md(api.md_fetch(nullptr, "MD5", nullptr));
  return md.get();
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const CryptoApi* api = Crypto();
  const EVP_MD* md = api != nullptr ? Md5(*api) : nullptr;
  if (md == nullptr || api->digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(2 * length, '\0');
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first, so byte 0x3a becomes "3a".
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace engine::crypto
