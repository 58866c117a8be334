/*
 * Converts between bytes and Base64, leaving the conversion of groups to libcrypto and handling
 * sizes, validation and padding here. Decoding checks the whole text before it asks for the
 * library. Empty input is answered in both directions without opening the library.
 */
#include "engine/crypto/Base64.h"

#include <array>

#include "engine/crypto/CryptoLibrary.h"

namespace engine::crypto {
namespace {

// "=" is left out of the table, so one that stands before the counted padding fails the lookup
// like any other foreign character.
constexpr std::array<bool, 256> MakeAlphabetTable() {
  std::array<bool, 256> table{};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  table['+'] = true;
  table['/'] = true;
  return table;
}

constexpr std::array<bool, 256> kAlphabet = MakeAlphabetTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Every started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  const CryptoApi* api = Crypto();
  if (api == nullptr) return {};
  // EVP_EncodeBlock writes a terminating NUL after the last group, hence the +1.
  out.resize(out.size() + 1);
  const int written =
      api->encode_block(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(written));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  size_t padding = 0;
  // The text has at least 4 characters here, so the second last one exists.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const size_t dataEnd = text.size() - padding;
  for (size_t i = 0; i < dataEnd; ++i) {
    if (!kAlphabet[static_cast<unsigned char>(text[i])]) return std::nullopt;
  }
  const CryptoApi* api = Crypto();
  if (api == nullptr) return std::nullopt;
  // EVP_DecodeBlock trims surrounding white space and does not reject misplaced "=", which is
  // why everything is checked above; here it only has to convert well-formed groups.
  std::string out(text.size() / 4 * 3, '\0');
  const int written =
      api->decode_block(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // The library counts padding as zero bytes and reports 3 bytes for each group. "QQ==" therefore
  // yields 3, and the resize below cuts off the 2 padding bytes to leave 1.
  if (written < 0 || static_cast<size_t>(written) != out.size()) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine::crypto
