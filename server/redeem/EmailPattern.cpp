#include "server/redeem/EmailPattern.h"

namespace server::redeem {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLocalChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.'; }
bool IsLabelChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }

bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

// ([a-zA-Z]{2,4}|[0-9]{1,3})
bool IsTopLevel(std::string_view s) {
  if (s.size() >= 2 && s.size() <= 4 && AllOf(s, IsLetter)) return true;
  return !s.empty() && s.size() <= 3 && AllOf(s, IsDigit);
}

// \[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.  followed by the top level; `s` starts after "[".
bool IsBracketHost(std::string_view s) {
  for (int group = 0; group < 3; ++group) {
    size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    if (n < 1 || n > 3 || n >= s.size() || s[n] != '.') return false;
    s.remove_prefix(n + 1);
  }
  return IsTopLevel(s);
}

// (([a-zA-Z0-9\-]+\.)+) followed by the top level. Labels hold no dot and the top level holds
// none either, so the last dot is the only place the split can be.
bool IsDottedHost(std::string_view s) {
  size_t lastDot = s.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  if (!IsTopLevel(s.substr(lastDot + 1))) return false;
  std::string_view labels = s.substr(0, lastDot);
  size_t start = 0;
  while (true) {
    size_t dot = labels.find('.', start);
    std::string_view label = labels.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || !AllOf(label, IsLabelChar)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

bool MatchesEmailPattern(std::string_view text) {
  // Neither side of the at sign may hold another one, so the first one is the separator.
  size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  if (!AllOf(text.substr(0, at), IsLocalChar)) return false;
  std::string_view host = text.substr(at + 1);
  // The optional closing bracket can only be the last character: no other part accepts it.
  if (!host.empty() && host.back() == ']') host.remove_suffix(1);
  if (!host.empty() && host.front() == '[') return IsBracketHost(host.substr(1));
  return IsDottedHost(host);
}

}  // namespace server::redeem
