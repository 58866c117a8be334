#pragma once
// Player-visible texts of the redeem panels: game::UiText of their key in the UI text table
// (content/Xml/XmlUiText.xml) in the current language, the English beside the key when the
// table cannot be read, and {0}, {1}... filled from `args`.

#include <initializer_list>
#include <string>

namespace reward {

std::string RedeemText(const char* key, const char* english, std::initializer_list<std::string> args = {});

// Fills {0}, {1}... of `pattern` with `args`; other braces are left as they are.
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace reward
