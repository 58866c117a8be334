#pragma once
// Player-visible texts of the redeem panels, by their key in the UI text table
// (content/Xml/XmlUiText.xml), with the English kept beside the key as the fallback, and {0},
// {1}... filled from `args`.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace reward {

std::string RedeemText(const char* key, const char* english, std::initializer_list<std::string> args = {});

// Where the texts of the current language come from (the game's UI text table); no value for a
// key falls back to the English. Unset: English.
using RedeemTextSource = std::function<std::optional<std::string>(const std::string& key)>;
void SetRedeemTextSource(RedeemTextSource source);
// Fills {0}, {1}... of `pattern` with `args`; other braces are left as they are.
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace reward
