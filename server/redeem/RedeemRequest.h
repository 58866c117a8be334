#pragma once
// The encrypted request bodies of the redeem service, decoded and checked.
//
// Decoding happens in two steps with different failure answers: DecryptBody() tells only
// whether the body was a well-formed message under the key (every reason gives the same
// answer, so a caller learns nothing about which check failed); the Parse functions then read
// the JSON and name the field that was missing or of the wrong type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::redeem {

// The plaintext of a body, or nothing for bad Base64, a bad length, bad padding or a wrong key.
std::optional<std::string> DecryptBody(std::string_view body, std::string_view key);

// "/mulitConfigV2": {"gameId", "system", "packageName", "deviceId", "idfa", "channel"}.
struct ConfigRequest {
  std::string gameId;
  std::string system;
  std::string packageName;
  std::string deviceId;
  std::string idfa;
  std::string channel;
};

// "/submitV2": identity keys, "cashInfo" and the "achievement" snapshot.
struct SubmitRequest {
  std::string gameId;
  std::string packageName;
  std::string system;
  std::string deviceId;
  std::string idfa;
  double amount = 0;
  std::string account;  // "cashInfo.paypalAccount"
  std::string email;
  std::string itemName;
  double itemValue = 0;
  std::string itemCurrency;
  std::string achievementJson;  // the "achievement" object, re-serialised compactly
};

// "/prizeOrderV2": identity keys, "prizeInfo" (the prize and the balance that reached it) and
// "address" (where the prize goes; personal data, stored for the operator, never logged).
struct PrizeOrderRequest {
  std::string gameId;
  std::string packageName;
  std::string system;
  std::string deviceId;
  std::string idfa;
  int64_t prizeId = 0;
  std::string prizeName;
  std::string currency;
  double balance = 0;
  std::string name, phoneNumber, email, addressLine1, addressLine2, city;
};

template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // names the field and what was expected, when there is no value
};

Parsed<ConfigRequest> ParseConfigRequest(std::string_view plaintext);
Parsed<SubmitRequest> ParseSubmitRequest(std::string_view plaintext);
Parsed<PrizeOrderRequest> ParsePrizeOrderRequest(std::string_view plaintext);

}  // namespace server::redeem
