// Fuzz target for the redeem service's request decoding: the body decryption, the two JSON
// request readers and the e-mail check (compared against the client's regular expression on
// short texts). The first byte picks the part; the rest is the input.

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "server/redeem/EmailPattern.h"
#include "server/redeem/RedeemRequest.h"

namespace {

constexpr const char* kKey = "FuzzKey-01234567";

const std::regex& ClientPattern() {
  static const std::regex pattern(
      R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
  return pattern;
}

void CheckSubmit(std::string_view text) {
  auto parsed = server::redeem::ParseSubmitRequest(text);
  if (parsed.value) {
    // The stored snapshot must read back as the object it came from.
    if (!nlohmann::json::parse(parsed.value->achievementJson, nullptr, false).is_object()) std::abort();
    server::redeem::MatchesEmailPattern(parsed.value->account);
  } else if (parsed.error.empty()) {
    std::abort();  // a refusal always names what was wrong
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {
      auto parsed = server::redeem::ParseConfigRequest(input);
      if (!parsed.value && parsed.error.empty()) std::abort();
      break;
    }
    case 1:
      CheckSubmit(input);
      break;
    case 2:
      // Outside bodies: whatever decrypts goes on to the reader.
      if (auto plain = server::redeem::DecryptBody(input, kKey)) CheckSubmit(*plain);
      break;
    case 3: {
      // A body the client would send always decrypts to its plaintext.
      auto body = engine::crypto::EncryptToBase64(input, kKey);
      auto plain = server::redeem::DecryptBody(body.bytes, kKey);
      if (!plain || *plain != input) std::abort();
      CheckSubmit(*plain);
      break;
    }
    case 4: {
      bool ours = server::redeem::MatchesEmailPattern(input);
      if (input.size() <= 64 && ours != std::regex_match(input.begin(), input.end(), ClientPattern())) std::abort();
      break;
    }
  }
  return 0;
}
