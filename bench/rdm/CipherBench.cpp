// The wire cipher on a 20 KB body: the library (cipher fetched once, one reused context per
// thread) against the same work with a new context and an implicit cipher lookup per call.
// Run from the release build: build/release/bench/rdm/bench_rdm_cipher

#include "engine/crypto/Aes128Ecb.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/WireCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Compares ways of decrypting the same ciphertext at two sizes, 200 bytes and 20 KB. The
// ciphertext and its Base64 form are prepared before timing, so only decryption, plus Base64
// decoding in the last figure, is measured. The key must be exactly 16 bytes, since OpenSSL reads
// that many from the bare pointer without being told a length.
constexpr const char* kKey = "BenchKey00000001";

std::string FreshContextDecrypt(const std::string& cipher) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(kKey), nullptr);
  // An update may write up to one block more than its input, hence the 16 spare bytes. With
  // padding on, the last block is held back for the final call: 208 bytes ending in 8 bytes of
  // padding give 192 written and a tail of 8, so 200 remain.
  std::string out(cipher.size() + 16, '\0');
  int written = 0, tail = 0;
  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                    reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()));
  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

// Each sample is the mean of one batch of calls; with 11 rounds, index 5 is the middle one. Both
// counts must be above zero.
template <class F>
double MedianMicros(F&& run, int iterations, int rounds) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) run();
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      iterations);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  // Adds up the output sizes so the decrypted results are used; a total of zero makes the exit
  // status 1.
  size_t sink = 0;
  for (size_t size : {size_t(200), size_t(20 * 1024)}) {
    const std::string plain(size, 'j');
    const std::string cipher = engine::crypto::Aes128EcbEncrypt(plain, kKey).bytes;
    const double fresh = MedianMicros([&] { sink += FreshContextDecrypt(cipher).size(); }, 2000, 11);
    const double reused = MedianMicros([&] { sink += engine::crypto::Aes128EcbDecrypt(cipher, kKey).bytes.size(); }, 2000, 11);
    const std::string base64 = engine::crypto::Base64Encode(cipher);
    const double wire = MedianMicros([&] { sink += engine::crypto::DecryptFromBase64(base64, kKey).bytes.size(); }, 2000, 11);
    std::printf("%6zu bytes: AES decrypt, new context per call %7.2f us (baseline); reused context %7.2f us; "
                "ratio %.2f; with Base64 %7.2f us\n",
                size, fresh, reused, reused / fresh, wire);
  }
  return sink == 0 ? 1 : 0;
}
