#pragma once
// Service settings from three sources, later ones winning: a key=value file, environment
// variables, command-line flags. Only keys declared with a default are accepted, so a typo
// is an error rather than a silently ignored setting.
//
//   file:  "db = sqlite:/var/lib/log-server/logs.db"   ('#' starts a comment line)
//   env:   PREFIX_DB=...        (key "max-body-bytes" -> PREFIX_MAX_BODY_BYTES)
//   flags: --db VALUE  or  --db=VALUE
// The file is named by --config FILE or PREFIX_CONFIG.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Config {
 public:
  // The keys HttpServerOptions::FromConfig reads, with their defaults.
  static std::map<std::string, std::string> ServerDefaults();

  explicit Config(std::map<std::string, std::string> defaults);

  // Loads file, environment and flags in that order. `args` are the arguments after the
  // program name (and subcommand); anything that is not a flag is returned in Positional().
  // Throws ConfigError naming the source, the line or flag, and what was expected.
  void Load(std::string_view envPrefix, const std::vector<std::string>& args);

  void LoadFile(const std::string& path);
  void LoadEnvironment(std::string_view envPrefix);
  void LoadFlags(const std::vector<std::string>& args);

  void Set(const std::string& key, std::string value);
  const std::string& Get(const std::string& key) const;
  int64_t GetInt(const std::string& key) const;  // throws ConfigError when not an integer
  bool Has(const std::string& key) const;
  const std::vector<std::string>& Positional() const { return _positional; }

  // True when `args` ask for help ("--help" or "-h").
  static bool WantsHelp(const std::vector<std::string>& args);
  // One line per key of ServerDefaults(): what it sets and in which unit.
  static std::map<std::string, std::string> ServerHelp();
  // Every accepted key with its default, as flags and as environment variables, each followed
  // by its line of `help` (keys without one say so).
  std::string Usage(std::string_view program, std::string_view envPrefix,
                    const std::map<std::string, std::string>& help = {}) const;

 private:
  void SetFrom(const std::string& key, std::string value, const std::string& where);

  std::map<std::string, std::string> _values;
  std::map<std::string, std::string> _origin;  // where each value came from, for error messages
  std::vector<std::string> _positional;
};

}  // namespace server
