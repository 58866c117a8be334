/*
 * Checks the MD5, Base64 and AES-128 ECB helpers against published vectors, then the wire cipher,
 * which encrypts text and wraps the result in Base64, by round trips and by deliberately broken
 * input. Failures are expected as values: an error code beside empty bytes, an empty string or an
 * empty optional. The last two tests look at how libcrypto is opened on demand. They depend on
 * state shared by the whole process, so they skip themselves once a crypto call has already opened
 * the library.
 */
#include <dlfcn.h>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/crypto/Aes128Ecb.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoLibrary.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/WireCipher.h"

namespace engine::crypto {
namespace {

// Takes two digits per byte, so "2b7e" becomes the bytes 0x2b and 0x7e. An odd digit at the end is
// dropped, because the loop needs a full pair.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The loop variable must be unsigned: with a signed char a byte such as 0xd4 would be negative,
  // and the shift would index before the start of kHex.
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded) << plain;
    // The empty case matters here: decoding "" must give a present but empty string, not the empty
    // optional that means failure.
    auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(*decoded, plain);
  }
}

// All 256 byte values go through once. Since 256 is 85 * 3 + 1, the text also ends in a padded
// group. Finding '+' and '/' proves that the last two symbols of the alphabet take part in the
// round trip.
TEST(Base64Test, BinaryRoundTripUsesWholeAlphabet) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  const std::string encoded = Base64Encode(bytes);
  EXPECT_NE(encoded.find('+'), std::string::npos);
  EXPECT_NE(encoded.find('/'), std::string::npos);
  EXPECT_EQ(Base64Decode(encoded), bytes);
}

TEST(Base64Test, RejectsMalformedText) {
  // Covers missing, surplus and misplaced padding, two padded texts joined together, whitespace in
  // any position, the URL-safe symbols '-' and '_', and bytes outside ASCII. Several entries are a
  // multiple of four long, so a length check alone would not catch them.
  const char* bad[] = {"Zg=",  "Zg",   "Z===", "=Zm9", "Zg==Zg==", "Zm9v\n", " Zm9v",
                       "Zm 9", "Zm9-", "Zm9_", "Zm=v", "Zm9vY===",  "\xff\xff\xff\xff"};
  for (const char* text : bad) EXPECT_FALSE(Base64Decode(text)) << text;
}

TEST(Aes128EcbTest, Fips197SingleBlocks) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      // Appendix B and Appendix C.1 of FIPS-197.
      {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
  };
  for (const Case& c : cases) {
    const std::string key = FromHex(c.key);
    CryptoResult encrypted = Aes128EcbEncrypt(FromHex(c.plain), key);
    ASSERT_TRUE(encrypted.Ok());
    // A full block of plaintext gets a full block of padding after it.
    ASSERT_EQ(encrypted.bytes.size(), 32u);
    // The published vectors describe one bare block, so the second block, which is only encrypted
    // padding, is left out of the comparison.
    EXPECT_EQ(ToHex(encrypted.bytes.substr(0, 16)), c.cipher);
    CryptoResult decrypted = Aes128EcbDecrypt(encrypted.bytes, key);
    ASSERT_TRUE(decrypted.Ok());
    EXPECT_EQ(ToHex(decrypted.bytes), c.plain);
  }
}

// ECB encrypts each block on its own, so the four published block results must appear one after
// the other. 64 bytes of plaintext plus one block of padding make the 80 bytes checked below.
TEST(Aes128EcbTest, Sp80038aEcbVectorsBlockByBlock) {
  const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected =
      "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
      "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4";
  CryptoResult encrypted = Aes128EcbEncrypt(plain, key);
  ASSERT_TRUE(encrypted.Ok());
  ASSERT_EQ(encrypted.bytes.size(), 80u);
  EXPECT_EQ(ToHex(encrypted.bytes.substr(0, 64)), expected);
  EXPECT_EQ(Aes128EcbDecrypt(encrypted.bytes, key).bytes, plain);
}

TEST(Aes128EcbTest, PaddingLengths) {
  const std::string key = "0123456789abcdef";
  for (size_t n = 0; n <= 33; ++n) {
    const std::string plain(n, 'x');
    CryptoResult encrypted = Aes128EcbEncrypt(plain, key);
    ASSERT_TRUE(encrypted.Ok());
    // Padding is added even when the text already fills its blocks: 0 and 15 bytes give 16, 16
    // bytes give 32, and 33 bytes give 48. Decryption can then always find padding to strip.
    EXPECT_EQ(encrypted.bytes.size(), (n / 16 + 1) * 16) << n;
    EXPECT_EQ(Aes128EcbDecrypt(encrypted.bytes, key).bytes, plain) << n;
  }
}

TEST(WireCipherTest, RoundTripOfJsonText) {
  const std::string key = "k3yForTests00001";
  const std::string json = R"({"gameId":"g","deviceId":"d\u00e9","n":[1,2,3]})";
  CryptoResult encrypted = EncryptToBase64(json, key);
  ASSERT_TRUE(encrypted.Ok());
  EXPECT_TRUE(Base64Decode(encrypted.bytes));
  CryptoResult decrypted = DecryptFromBase64(encrypted.bytes, key);
  ASSERT_TRUE(decrypted.Ok());
  EXPECT_EQ(decrypted.bytes, json);
}

TEST(WireCipherTest, DecryptFailuresAreReportedNotThrown) {
  const std::string key = "k3yForTests00001";
  const std::string good = EncryptToBase64("{\"isSuccess\":true}", key).bytes;
  std::string flipped = *Base64Decode(good);
  // XOR with a nonzero value always changes the byte. The 18-byte text fills one block and two
  // bytes of the next, so the damaged last block is the one that holds the padding. Key and text
  // are fixed, so the garbled padding is the same on each run.
  flipped.back() = static_cast<char>(flipped.back() ^ 0x5a);
  struct Case {
    std::string text;
    std::string key;
    CryptoError error;
  };
  // The empty text is valid Base64 but decodes to no blocks, hence BadLength. 15 and 17 bytes sit
  // on either side of one block. A 32-byte key is refused although AES in general knows that size,
  // because this cipher takes 16 bytes only.
  const Case cases[] = {
      {"not base64!", key, CryptoError::BadBase64},
      {"", key, CryptoError::BadLength},
      {Base64Encode(std::string(15, 'a')), key, CryptoError::BadLength},
      {Base64Encode(std::string(17, 'a')), key, CryptoError::BadLength},
      {Base64Encode(flipped), key, CryptoError::BadPadding},
      {good, "k3yForTests00002", CryptoError::BadPadding},
      {good, "short", CryptoError::BadKey},
      {good, std::string(32, 'k'), CryptoError::BadKey},
  };
  for (const Case& c : cases) {
    CryptoResult result = DecryptFromBase64(c.text, c.key);
    EXPECT_EQ(result.error, c.error) << c.text << " / " << c.key;
    // A failed call must hand back no partly decrypted bytes, and each error must have a text that
    // can be shown.
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_FALSE(CryptoErrorText(result.error).empty());
  }
  EXPECT_EQ(EncryptToBase64("x", "short").error, CryptoError::BadKey);
}

TEST(WireCipherTest, ThreadsShareNoContext) {
  const std::string key = "k3yForTests00001";
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed. The counts are read after the
  // joins.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop variable changes while the threads
    // run. The key and the counters are captured by reference and outlive the threads, which are
    // joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const std::string text = "thread " + std::to_string(t) + " message " + std::to_string(i);
        if (DecryptFromBase64(EncryptToBase64(text, key).bytes, key).bytes != text) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

// The inputs also cross MD5's 64-byte block: 62 characters leave no room for the padding and
// length, so a second block is needed, and 80 characters fill more than one block by themselves.
TEST(Md5Test, Rfc1321Suite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

// Each test runs in a process of its own, and this executable does not link libcrypto, so the
// library is mapped only once a crypto call has opened it.
bool LibcryptoMapped() {
  // RTLD_NOLOAD returns a handle only if the library is already mapped, so asking does not load
  // it. A successful call still adds a reference, which dlclose gives back.
  void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

TEST(CryptoLibraryTest, OpensAtTheFirstCryptoCallOnly) {
  if (CryptoLoaded()) GTEST_SKIP() << "an earlier test of this process opened the library";
  // This has to come before the Md5Hex call. It also shows that asking CryptoLoaded did not open
  // the library.
  EXPECT_FALSE(LibcryptoMapped());
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(CryptoLoaded());
  EXPECT_TRUE(LibcryptoMapped());
}

TEST(CryptoLibraryTest, WithoutTheLibraryEveryCallFailsAndOneReasonIsLogged) {
  if (CryptoLoaded()) GTEST_SKIP() << "an earlier test of this process opened the library";
  // The name must be set before the first crypto call, which is when the library is opened.
  SetCryptoLibraryName("libcrypto-absent.so.3");
  engine::LogCapture log;
  const std::string key = "k3yForTests00001";
  EXPECT_EQ(Md5Hex("abc"), "");
  EXPECT_EQ(Base64Encode("foo"), "");
  EXPECT_EQ(Base64Encode(""), "");  // nothing to convert: still right
  EXPECT_FALSE(Base64Decode("Zm9v"));
  EXPECT_EQ(Aes128EcbEncrypt("text", key).error, CryptoError::Internal);
  // Sixteen bytes are one whole block, so the length cannot be what is wrong with this input.
  EXPECT_EQ(Aes128EcbDecrypt(std::string(16, 'a'), key).error, CryptoError::Internal);
  EXPECT_EQ(EncryptToBase64("text", key).error, CryptoError::Internal);
  // Well-formed text: the failure is the library's, not bad Base64.
  CryptoResult decrypted = DecryptFromBase64("AAAAAAAAAAAAAAAAAAAAAA==", key);
  EXPECT_EQ(decrypted.error, CryptoError::Internal);
  EXPECT_TRUE(decrypted.bytes.empty());
  EXPECT_EQ(EncryptToBase64("text", "short").error, CryptoError::BadKey);  // checked first, as before
  EXPECT_FALSE(CryptoLoaded());
  EXPECT_FALSE(LibcryptoMapped());
  // Several calls above needed the library and failed, yet the reason may appear in the log just
  // once.
  EXPECT_EQ(log.Count("Crypto: cannot open libcrypto-absent.so.3"), 1u);
}

}  // namespace
}  // namespace engine::crypto
