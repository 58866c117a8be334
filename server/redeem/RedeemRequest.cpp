/*
 * Turns an encrypted request body into a checked, typed request. DecryptBody yields the plaintext,
 * and each Parse function hands Run a lambda that copies the members it needs out of the JSON
 * document. The readers String, Number, Integer and Object find a member through Member and throw
 * FieldError at the first fault; Run catches it and returns its text, so a Parsed result holds
 * either a value or an error. Members that no reader asks for are ignored.
 */
#include "server/redeem/RedeemRequest.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"

namespace server::redeem {
namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so a handler for that type would miss it. The readers must
// therefore be called inside Run, which catches it.
struct FieldError {
  std::string text;
};

[[noreturn]] void Fail(std::string_view field, std::string_view expected) {
  throw FieldError{"field '" + std::string(field) + "': expected " + std::string(expected)};
}

// The key is looked up in object, while path is only for the message: key "amount" is reported as
// 'cashInfo.amount'. The reference points into the document and is valid only as long as that
// lives. A null member counts as present and fails the caller's type check.
const Json& Member(const Json& object, const char* key, std::string_view path) {
  auto it = object.find(key);
  if (it == object.end()) Fail(path, "to be present");
  return *it;
}

std::string String(const Json& object, const char* key, std::string_view path) {
  const Json& value = Member(object, key, path);
  if (!value.is_string()) Fail(path, "a string");
  // An empty string is accepted; only absence, another type or U+0000 is refused.
  std::string text = value.get<std::string>();
  // PostgreSQL text cannot hold U+0000 and would cut the value there; SQLite would keep it.
  // Ids, accounts and addresses never contain it, so it is refused for both alike.
  if (text.find('\0') != std::string::npos) Fail(path, "text without U+0000");
  return text;
}

double Number(const Json& object, const char* key, std::string_view path) {
  const Json& value = Member(object, key, path);
  if (!value.is_number()) Fail(path, "a number");
  double d = value.get<double>();
  if (!std::isfinite(d)) Fail(path, "a finite number");
  return d;
}

int64_t Integer(const Json& object, const char* key, std::string_view path) {
  const Json& value = Member(object, key, path);
  // The test goes by how the number is written: 7 passes, 7.0 is a floating-point value and is
  // refused.
  if (!value.is_number_integer()) Fail(path, "an integer");
  // 9223372036854775808 fits uint64_t but would turn negative as int64_t. The unsigned test comes
  // first because -1 read as uint64_t would look huge and be refused.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) Fail(path, "an integer");
  return value.get<int64_t>();
}

const Json& Object(const Json& object, const char* key, std::string_view path) {
  const Json& value = Member(object, key, path);
  if (!value.is_object()) Fail(path, "an object");
  return value;
}

// Parses the text as one JSON object, or says why not (nlohmann refuses invalid UTF-8 inside
// strings too, so every stored text is valid UTF-8).
std::optional<Json> ReadObject(std::string_view text, std::string& error) {
  // Json::out_of_range derives from Json::exception, so its handler must stand first. Syntax
  // errors fall through the empty handler and share the last message with valid JSON that is no
  // object, such as [1].
  try {
    Json doc = Json::parse(text);
    if (doc.is_object()) return doc;
  } catch (const Json::out_of_range&) {
    error = "body: a number is too large to hold";
    return std::nullopt;
  } catch (const Json::exception&) {
  }
  error = "body: expected a JSON object";
  return std::nullopt;
}

template <typename T, typename Fn>
Parsed<T> Run(std::string_view plaintext, Fn&& read) {
  Parsed<T> result;
  std::optional<Json> doc = ReadObject(plaintext, result.error);
  if (!doc) return result;
  // If read throws, the assignment never happens and value stays empty. The document outlives the
  // call, so references held by the lambda stay valid.
  try {
    result.value = read(*doc);
  } catch (const FieldError& e) {
    result.error = e.text;
  }
  return result;
}

}  // namespace

std::optional<std::string> DecryptBody(std::string_view body, std::string_view key) {
  engine::crypto::CryptoResult plain = engine::crypto::DecryptFromBase64(body, key);
  if (!plain.Ok()) return std::nullopt;
  // The move is needed to avoid a copy, because a member of a local is not moved on return by
  // itself.
  return std::move(plain.bytes);
}

Parsed<ConfigRequest> ParseConfigRequest(std::string_view plaintext) {
  return Run<ConfigRequest>(plaintext, [](const Json& doc) {
    ConfigRequest r;
    r.gameId = String(doc, "gameId", "gameId");
    r.system = String(doc, "system", "system");
    r.packageName = String(doc, "packageName", "packageName");
    r.deviceId = String(doc, "deviceId", "deviceId");
    r.idfa = String(doc, "idfa", "idfa");
    r.channel = String(doc, "channel", "channel");
    return r;
  });
}

Parsed<SubmitRequest> ParseSubmitRequest(std::string_view plaintext) {
  return Run<SubmitRequest>(plaintext, [](const Json& doc) {
    SubmitRequest r;
    r.gameId = String(doc, "gameId", "gameId");
    r.packageName = String(doc, "packageName", "packageName");
    r.system = String(doc, "system", "system");
    r.deviceId = String(doc, "deviceId", "deviceId");
    r.idfa = String(doc, "idfa", "idfa");
    // The nested object is checked once, and its members are then read from it under dotted paths.
    const Json& cash = Object(doc, "cashInfo", "cashInfo");
    r.amount = Number(cash, "amount", "cashInfo.amount");
    r.account = String(cash, "paypalAccount", "cashInfo.paypalAccount");
    r.email = String(cash, "email", "cashInfo.email");
    r.itemName = String(cash, "itemName", "cashInfo.itemName");
    r.itemValue = Number(cash, "itemValue", "cashInfo.itemValue");
    r.itemCurrency = String(cash, "itemCurrency", "cashInfo.itemCurrency");
    r.achievementJson = Object(doc, "achievement", "achievement").dump();
    return r;
  });
}

Parsed<PrizeOrderRequest> ParsePrizeOrderRequest(std::string_view plaintext) {
  return Run<PrizeOrderRequest>(plaintext, [](const Json& doc) {
    PrizeOrderRequest r;
    r.gameId = String(doc, "gameId", "gameId");
    r.packageName = String(doc, "packageName", "packageName");
    r.system = String(doc, "system", "system");
    r.deviceId = String(doc, "deviceId", "deviceId");
    r.idfa = String(doc, "idfa", "idfa");
    const Json& prize = Object(doc, "prizeInfo", "prizeInfo");
    // The id is read as an integer, not through Number, since a double cannot hold every 64-bit
    // value exactly.
    r.prizeId = Integer(prize, "prizeId", "prizeInfo.prizeId");
    r.prizeName = String(prize, "prizeName", "prizeInfo.prizeName");
    r.currency = String(prize, "currency", "prizeInfo.currency");
    r.balance = Number(prize, "balance", "prizeInfo.balance");
    const Json& address = Object(doc, "address", "address");
    r.name = String(address, "name", "address.name");
    r.phoneNumber = String(address, "phoneNumber", "address.phoneNumber");
    r.email = String(address, "email", "address.email");
    r.addressLine1 = String(address, "addressLine1", "address.addressLine1");
    r.addressLine2 = String(address, "addressLine2", "address.addressLine2");
    r.city = String(address, "city", "address.city");
    return r;
  });
}

}  // namespace server::redeem
