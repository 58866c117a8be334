// The account / e-mail check. It matches exactly the pattern
//   ^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$
// but by direct scanning: a backtracking regex engine recurses per character and can exhaust
// the stack on long input typed into an account field.

#include "sdk/rdm/RdmBase.h"

namespace RdmNS {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLocalChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-' || c == '.'; }
bool IsLabelChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-'; }

template <class Pred>
bool All(std::string_view text, Pred pred) {
  for (char c : text) {
    if (!pred(c)) return false;
  }
  return true;
}

// ([a-zA-Z]{2,4}|[0-9]{1,3})
bool IsFinalPart(std::string_view text) {
  if (text.size() >= 2 && text.size() <= 4 && All(text, IsAsciiLetter)) return true;
  return !text.empty() && text.size() <= 3 && All(text, IsAsciiDigit);
}

// \[ then three groups of [0-9]{1,3}\. then the final part.
bool IsBracketHost(std::string_view host) {
  if (host.empty() || host[0] != '[') return false;
  host.remove_prefix(1);
  for (int group = 0; group < 3; ++group) {
    const size_t dot = host.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 3 || !All(host.substr(0, dot), IsAsciiDigit)) return false;
    host.remove_prefix(dot + 1);
  }
  return IsFinalPart(host);
}

// ([a-zA-Z0-9\-]+\.)+ then the final part; labels cannot hold a dot, so the final part is what
// follows the last dot.
bool IsDottedHost(std::string_view host) {
  const size_t lastDot = host.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  if (!IsFinalPart(host.substr(lastDot + 1))) return false;
  std::string_view labels = host.substr(0, lastDot + 1);
  while (!labels.empty()) {
    const size_t dot = labels.find('.');
    if (dot == 0 || !All(labels.substr(0, dot), IsLabelChar)) return false;
    labels.remove_prefix(dot + 1);
  }
  return true;
}

}  // namespace

bool RdmBase::CheckEmail(std::string_view email) {
  // The local part's characters exclude '@', so the pattern's '@' is the first one.
  const size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || !All(email.substr(0, at), IsLocalChar)) return false;
  std::string_view host = email.substr(at + 1);
  // (\]?)$ : one optional closing bracket; nothing before it can be a bracket.
  if (!host.empty() && host.back() == ']') host.remove_suffix(1);
  return IsBracketHost(host) || IsDottedHost(host);
}

}  // namespace RdmNS
