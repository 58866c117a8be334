/*
 * Opens the crypto library at run time, fills one table of function pointers and gives every
 * caller that same table. The static in Crypto() keeps the result of the first attempt, a failure
 * included, so there is no retry.
 */
#include "engine/crypto/CryptoLibrary.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace engine::crypto {
namespace {

std::atomic<const char*> g_library{"libcrypto.so.3"};
std::atomic<bool> g_loaded{false};

const CryptoApi* Open() {
  RuntimeLibrary library(g_library);
  static CryptoApi api{};
  library.Bind("EVP_CIPHER_fetch", api.cipher_fetch);
  library.Bind("EVP_CIPHER_free", api.cipher_free);
  library.Bind("EVP_CIPHER_CTX_new", api.cipher_ctx_new);
  library.Bind("EVP_CIPHER_CTX_free", api.cipher_ctx_free);
  library.Bind("EVP_CipherInit_ex2", api.cipher_init);
  library.Bind("EVP_CipherUpdate", api.cipher_update);
  library.Bind("EVP_CipherFinal_ex", api.cipher_final);
  library.Bind("EVP_MD_fetch", api.md_fetch);
  library.Bind("EVP_MD_free", api.md_free);
  library.Bind("EVP_Digest", api.digest);
  library.Bind("EVP_EncodeBlock", api.encode_block);
  library.Bind("EVP_DecodeBlock", api.decode_block);
  // Checked once after all the bindings, so callers get either a complete table or null and need
  // not test single entries.
  if (!library.Problem().empty()) {
    Log::Error("Crypto: " + library.Problem() + "; every digest, cipher and Base64 call will fail");
    return nullptr;
  }
  g_loaded = true;
  return &api;
}

}  // namespace

const CryptoApi* Crypto() {
  static const CryptoApi* const api = Open();  // once per process, whichever thread asks first
  return api;
}

bool CryptoLoaded() {
  return g_loaded;
}

// Only the pointer is stored, so the string must stay alive until the library has been opened.
void SetCryptoLibraryName(const char* soname) {
  g_library = soname;
}

}  // namespace engine::crypto
