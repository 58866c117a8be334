#pragma once
// The payout account of one currency and the postal address for physical prizes, as the player
// entered them, with their stored JSON forms.
//
// Texts are kept exactly as given (any UTF-8 the input fields produce: quotes, backslashes,
// control characters, right-to-left text, emoji); the JSON writer escapes them, so no text can
// break the stored document.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/CurrencyName.h"

namespace reward {

struct RedeemAccount {
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  std::string account;
  std::string email;

  // Both texts are non-empty once white space is trimmed from both ends.
  bool IsFilled() const;
};

struct RedeemAddress {
  std::optional<std::string> name;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> email;
  std::optional<std::string> addressLine1;
  std::optional<std::string> addressLine2;
  std::optional<std::string> city;
};

// White space (ASCII and the Unicode spaces an on-screen keyboard types) cut from both ends.
std::string TrimWhiteSpace(const std::string& text);

// "[{"currencyName":0,"account":"...","email":"..."}, ...]" in list order.
std::string AccountsToJson(const std::vector<RedeemAccount>& accounts);
// No value when the text is not a JSON array of account objects. Entries naming no currency or
// with non-text fields are skipped (and counted in `skipped`).
std::optional<std::vector<RedeemAccount>> AccountsFromJson(const std::string& text, int* skipped = nullptr);

// {"name":..., "phoneNumber":..., "email":..., "addressLine1":..., "addressLine2":..., "city":...}
// with null for an unset field.
std::string AddressToJson(const RedeemAddress& address);
// No value when the text is not a JSON object; a field that is absent or not a text stays unset.
std::optional<RedeemAddress> AddressFromJson(const std::string& text);

}  // namespace reward
