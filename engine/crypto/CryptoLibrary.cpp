#include "engine/crypto/CryptoLibrary.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine::crypto {
namespace {

std::atomic<const char*> g_library{"libcrypto.so.3"};
std::atomic<bool> g_loaded{false};

template <class F>
void Bind(void* library, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (out == nullptr && missing.empty()) missing = name;
}

const CryptoApi* Open() {
  const char* name = g_library;
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    Log::Error(std::string("Crypto: cannot open ") + name + " (" + (why ? why : "unknown reason") +
               "); every digest, cipher and Base64 call will fail");
    return nullptr;
  }
  static CryptoApi api{};
  std::string missing;
  Bind(library, "EVP_CIPHER_fetch", api.cipher_fetch, missing);
  Bind(library, "EVP_CIPHER_free", api.cipher_free, missing);
  Bind(library, "EVP_CIPHER_CTX_new", api.cipher_ctx_new, missing);
  Bind(library, "EVP_CIPHER_CTX_free", api.cipher_ctx_free, missing);
  Bind(library, "EVP_CipherInit_ex2", api.cipher_init, missing);
  Bind(library, "EVP_CipherUpdate", api.cipher_update, missing);
  Bind(library, "EVP_CipherFinal_ex", api.cipher_final, missing);
  Bind(library, "EVP_MD_fetch", api.md_fetch, missing);
  Bind(library, "EVP_MD_free", api.md_free, missing);
  Bind(library, "EVP_Digest", api.digest, missing);
  Bind(library, "EVP_EncodeBlock", api.encode_block, missing);
  Bind(library, "EVP_DecodeBlock", api.decode_block, missing);
  if (!missing.empty()) {
    Log::Error(std::string("Crypto: ") + name + " has no " + missing +
               "; every digest, cipher and Base64 call will fail");
    return nullptr;  // the library stays open: other handles to it may exist
  }
  g_loaded = true;
  return &api;
}

}  // namespace

const CryptoApi* Crypto() {
  static std::once_flag once;
  static const CryptoApi* api = nullptr;
  std::call_once(once, [] { api = Open(); });
  return api;
}

bool CryptoLoaded() {
  return g_loaded;
}

void SetCryptoLibraryName(const char* soname) {
  g_library = soname;
}

}  // namespace engine::crypto
