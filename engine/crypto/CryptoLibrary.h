#pragma once
// libcrypto, opened the first time a digest, cipher or Base64 conversion needs it instead of
// linked into the program: the game computes none before its first frame, and a linked library
// costs every start its loading, relocation and symbol lookups.
//
// The entry points keep libcrypto's own signatures (checked against its header at compile time).

#include <openssl/evp.h>

namespace engine::crypto {

struct CryptoApi {
  decltype(&EVP_CIPHER_fetch) cipher_fetch;
  decltype(&EVP_CIPHER_free) cipher_free;
  decltype(&EVP_CIPHER_CTX_new) cipher_ctx_new;
  decltype(&EVP_CIPHER_CTX_free) cipher_ctx_free;
  decltype(&EVP_CipherInit_ex2) cipher_init;
  decltype(&EVP_CipherUpdate) cipher_update;
  decltype(&EVP_CipherFinal_ex) cipher_final;
  decltype(&EVP_MD_fetch) md_fetch;
  decltype(&EVP_MD_free) md_free;
  decltype(&EVP_Digest) digest;
  decltype(&EVP_EncodeBlock) encode_block;
  decltype(&EVP_DecodeBlock) decode_block;
};

// Opens libcrypto once per process (any thread). Null when the library or one of its entry
// points is missing; the reason is logged once.
const CryptoApi* Crypto();

// Whether Crypto() has opened the library in this process (for checks of when it happens).
bool CryptoLoaded();

// Names the library Crypto() opens; only before its first call (tests use it to stand for a
// machine without the library). Later calls change nothing.
void SetCryptoLibraryName(const char* soname);

}  // namespace engine::crypto
