/*
 * Turns label markup into coloured runs of text. ParseRichText scans the input once, keeping a
 * stack of open colours whose top applies to the pending text. ParseColorName resolves a tag's
 * value, and its nullopt leaves that tag in the text as typed. StripRichText joins the runs of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<Color> ParseColorName(std::string_view value) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {
      {"orange", Color::FromRgba8(255, 165, 0)},  {"purple", Color::FromRgba8(128, 0, 128)},
      {"magenta", Color::FromRgba8(255, 0, 255)}, {"cyan", Color::FromRgba8(0, 255, 255)},
      {"brown", Color::FromRgba8(165, 42, 42)},   {"lime", Color::FromRgba8(0, 255, 0)},
      {"navy", Color::FromRgba8(0, 0, 128)},      {"olive", Color::FromRgba8(128, 128, 0)},
      {"teal", Color::FromRgba8(0, 128, 128)},    {"silver", Color::FromRgba8(192, 192, 192)},
      {"maroon", Color::FromRgba8(128, 0, 0)},    {"aqua", Color::FromRgba8(0, 255, 255)},
      {"darkblue", Color::FromRgba8(0, 0, 160)},  {"lightblue", Color::FromRgba8(173, 216, 230)},
  };
  for (const auto& n : kNames)
    if (lower == n.name) return n.color;
  if (!lower.empty() && lower[0] != '#') {
    // Color::Parse also takes bare hex digits; in a tag a word such as "bad" is not #BBAADD.
    static const char* const kCoreNames[] = {"white",  "black", "red",  "green", "blue",
                                             "yellow", "grey",  "gray", "clear"};
    bool known =
        std::any_of(std::begin(kCoreNames), std::end(kCoreNames), [&](const char* n) { return lower == n; });
    if (!known) return std::nullopt;
  }
  return Color::Parse(lower);
}

std::vector<RichSpan> ParseRichText(std::string_view text, Color base) {
  std::vector<RichSpan> spans;
  // The base colour is never popped, so back() is valid throughout and a stray closing tag stays
  // as text.
  std::vector<Color> stack{base};
  std::string current;
  // Uses the colour on top of the stack, so it must run before a push or pop. Neighbours of equal
  // colour merge: red nested directly in red gives one span.
  auto flush = [&] {
    if (current.empty()) return;
    if (!spans.empty() && spans.back().color == stack.back())
      spans.back().text += current;
    else
      spans.push_back({current, stack.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.size() > 6 && tag.substr(0, 6) == "color=") {
          if (auto c = ParseColorName(tag.substr(6))) {
            flush();
            stack.push_back(*c);
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && stack.size() > 1) {
          flush();
          stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected tag loses just its '<' here, so a valid tag starting before the same '>' is still
    // found.
    current += text[i++];
  }
  flush();
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& s : ParseRichText(text, Color::White())) out += s.text;
  return out;
}

}  // namespace engine
