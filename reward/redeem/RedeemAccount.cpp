/*
 * Converts payout accounts and the postal address to and from compact JSON text, and trims Unicode
 * white space for the filled-in check. Writing goes through ordered_json, so keys keep the order
 * they are added in. Reading parses without exceptions and checks each value's type before using
 * it, so malformed text gives no value rather than a throw.
 */
#include "reward/redeem/RedeemAccount.h"

#include <nlohmann/json.hpp>

namespace reward {

namespace {

// The length of the white-space character at the start of `s`, 0 when there is none.
size_t SpaceAt(std::string_view s) {
  if (s.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // U+00A0 no-break space, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
  for (std::string_view space : {"\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
                                 "\xE2\x81\x9F", "\xE3\x80\x80"})
    if (s.substr(0, space.size()) == space) return space.size();
  // U+2000 to U+200A share the bytes E2 80 and differ in the third, 80 to 8A, so one range test
  // covers all eleven.
  if (s.size() >= 3 && s.substr(0, 2) == "\xE2\x80" && static_cast<unsigned char>(s[2]) >= 0x80 &&
      static_cast<unsigned char>(s[2]) <= 0x8A)
    return 3;
  return 0;
}

// The length of the white-space character that ends `s`, 0 when there is none.
size_t SpaceBefore(std::string_view s) {
  // Tries suffixes of one to three bytes, the lengths SpaceAt can return. The match must fill the
  // whole suffix: for " ab" the three-byte suffix starts with a space, but SpaceAt gives 1, not 3,
  // so nothing is cut.
  for (size_t len = 1; len <= 3 && len <= s.size(); ++len)
    if (SpaceAt(s.substr(s.size() - len)) == len) return len;
  return 0;
}

// With this handler dump() writes U+FFFD for invalid UTF-8 bytes; the default handler would throw.
constexpr auto kReplaceInvalid = nlohmann::ordered_json::error_handler_t::replace;

nlohmann::ordered_json Nullable(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// A missing key, a null and a number all give no value, which is how the nulls written by Nullable
// come back as unset fields.
std::optional<std::string> TextField(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string TrimWhiteSpace(const std::string& text) {
  std::string_view s = text;
  while (size_t n = SpaceAt(s)) s.remove_prefix(n);
  while (size_t n = SpaceBefore(s)) s.remove_suffix(n);
  return std::string(s);
}

bool RedeemAccount::IsFilled() const {
  return !TrimWhiteSpace(account).empty() && !TrimWhiteSpace(email).empty();
}

std::string AccountsToJson(const std::vector<RedeemAccount>& accounts) {
  // Starting from an explicit array makes an empty list "[]"; a default value would be written as
  // "null", which AccountsFromJson rejects.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RedeemAccount& a : accounts)
    list.push_back(
        {{"currencyName", static_cast<int>(a.currencyName)}, {"account", a.account}, {"email", a.email}});
  return list.dump(-1, ' ', false, kReplaceInvalid);
}

// `skipped` is written only when the text is an array, so a caller's counter keeps its old value
// on failure.
std::optional<std::vector<RedeemAccount>> AccountsFromJson(const std::string& text, int* skipped) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) return std::nullopt;
  std::vector<RedeemAccount> accounts;
  int bad = 0;
  for (const nlohmann::json& entry : doc) {
    auto currency = entry.is_object() ? entry.find("currencyName") : entry.end();
    // The range test runs on 64 bits before the cast to the enum, so 3 or -1 counts as bad instead
    // of becoming an undefined currency.
    if (!entry.is_object() || currency == entry.end() || !currency->is_number_integer() ||
        currency->get<int64_t>() < 0 || currency->get<int64_t>() > 2) {
      ++bad;
      continue;
    }
    RedeemAccount account;
    account.currencyName = static_cast<ui::CurrencyName>(currency->get<int>());
    // Missing or non-text values become empty strings and the entry is kept; IsFilled then returns
    // false for it.
    account.account = TextField(entry, "account").value_or("");
    account.email = TextField(entry, "email").value_or("");
    accounts.push_back(std::move(account));
  }
  if (skipped) *skipped = bad;
  return accounts;
}

std::string AddressToJson(const RedeemAddress& a) {
  nlohmann::ordered_json doc;
  doc["name"] = Nullable(a.name);
  doc["phoneNumber"] = Nullable(a.phoneNumber);
  doc["email"] = Nullable(a.email);
  doc["addressLine1"] = Nullable(a.addressLine1);
  doc["addressLine2"] = Nullable(a.addressLine2);
  doc["city"] = Nullable(a.city);
  return doc.dump(-1, ' ', false, kReplaceInvalid);
}

std::optional<RedeemAddress> AddressFromJson(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  RedeemAddress a;
  a.name = TextField(doc, "name");
  a.phoneNumber = TextField(doc, "phoneNumber");
  a.email = TextField(doc, "email");
  a.addressLine1 = TextField(doc, "addressLine1");
  a.addressLine2 = TextField(doc, "addressLine2");
  a.city = TextField(doc, "city");
  return a;
}

}  // namespace reward
