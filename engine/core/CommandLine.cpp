/*
 * Checks arguments against the declared flags and sorts them into name and value pairs or
 * positional arguments. Flags must be declared before Parse, since an unknown name stops it. The
 * getters look at the given pairs first and fall back to the declared default; number errors show
 * up only when GetInt or GetDouble is called.
 */
#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

CommandLine& CommandLine::AddFlag(std::string name, std::string help) {
  _flags.push_back({std::move(name), {}, std::move(help), {}});
  return *this;
}

CommandLine& CommandLine::AddOption(std::string name, std::string valueName, std::string help,
                                    std::string defaultValue) {
  // An empty value name marks a switch, so an option needs some text here.
  if (valueName.empty()) valueName = "VALUE";
  _flags.push_back({std::move(name), std::move(valueName), std::move(help), std::move(defaultValue)});
  return *this;
}

// The pointer goes into _flags, so declaring another flag may invalidate it.
const CommandLine::FlagDef* CommandLine::FindFlag(std::string_view name) const {
  for (const auto& s : _flags)
    if (s.name == name) return &s;
  return nullptr;
}

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// Stops at the first error; what was accepted before it stays readable through the getters.
bool CommandLine::Parse(const std::vector<std::string>& args) {
  _given.clear();
  _positional.clear();
  _error.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is an ordinary positional argument and does not end the flags. So is anything
    // with a single dash, such as "-v".
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      _positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only: "--set=a=b" gives the name "set" and the value "a=b".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    const FlagDef* flag = FindFlag(name);
    if (!flag) {
      _error = "unknown flag --" + name;
      return false;
    }
    if (Has(name)) {
      _error = "--" + name + " given twice";
      return false;
    }
    if (flag->valueName.empty()) {
      if (inlineValue) {
        _error = "--" + name + " takes no value";
        return false;
      }
    } else if (!inlineValue) {
      if (i + 1 >= args.size()) {
        _error = "--" + name + " needs a value (" + flag->valueName + ")";
        return false;
      }
      // The next argument is taken as it stands, even if it begins with "--", and the loop then
      // skips it.
      value = args[++i];
    }
    _given.emplace_back(name, value);
  }
  return true;
}

std::string CommandLine::Usage() const {
  std::string out = "usage: " + _program;
  for (const auto& s : _flags)
    out += " [--" + s.name + (s.valueName.empty() ? "" : " " + s.valueName) + "]";
  out += "\n";
  for (const auto& s : _flags) {
    std::string left = "  --" + s.name + (s.valueName.empty() ? "" : " " + s.valueName);
    // Pads short entries so the help texts line up: "  --size N" has 10 characters and gets 14
    // spaces. Longer entries are not cut.
    if (left.size() < 24) left.resize(24, ' ');
    out += left + "  " + s.help;
    if (!s.defaultValue.empty()) out += " (default " + s.defaultValue + ")";
    out += "\n";
  }
  return out;
}

bool CommandLine::Has(std::string_view name) const {
  for (const auto& [n, v] : _given)
    if (n == name) return true;
  return false;
}

// A switch that was given yields an empty string, the same as an absent one, so test switches with
// Has.
std::string CommandLine::Get(std::string_view name) const {
  for (const auto& [n, v] : _given)
    if (n == name) return v;
  const FlagDef* flag = FindFlag(name);
  return flag ? flag->defaultValue : std::string{};
}

std::optional<long long> CommandLine::GetInt(std::string_view name) const {
  const std::string text = Get(name);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check rejects "12px". Values
  // too large for long long are caught through ec.
  if (ec != std::errc() || end != text.data() + text.size()) {
    _error = "--" + std::string(name) + " expects a whole number, got \"" + text + "\"";
    return std::nullopt;
  }
  return value;
}

std::optional<double> CommandLine::GetDouble(std::string_view name) const {
  const std::string text = Get(name);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan" and turns overflow such as "1e999" into infinity; isfinite
  // rejects all three.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) {
    _error = "--" + std::string(name) + " expects a number, got \"" + text + "\"";
    return std::nullopt;
  }
  return value;
}

}  // namespace engine
