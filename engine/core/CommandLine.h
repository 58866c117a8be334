#pragma once
// A small command-line parser that executables declare their flags on. Flags are "--name"
// switches or "--name VALUE" / "--name=VALUE" options; anything undeclared is an error (the
// runner prints it with Usage() and exits with code 2).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
 public:
  explicit CommandLine(std::string program) : _program(std::move(program)) {}

  // A switch without a value.
  CommandLine& AddFlag(std::string name, std::string help);
  // An option taking a value; `defaultValue` (may be empty) is what Get returns when absent.
  CommandLine& AddOption(std::string name, std::string valueName, std::string help,
                         std::string defaultValue = {});

  // Returns false on an unknown flag, a missing value or a repeated option; Error() says which.
  bool Parse(int argc, const char* const* argv);
  bool Parse(const std::vector<std::string>& args);  // without the program name
  const std::string& Error() const { return _error; }
  std::string Usage() const;

  bool Has(std::string_view name) const;  // given on the command line
  std::string Get(std::string_view name) const;
  // nullopt when absent or not a number; a bad number also sets Error().
  std::optional<long long> GetInt(std::string_view name) const;
  std::optional<double> GetDouble(std::string_view name) const;
  // Arguments that do not start with "--".
  const std::vector<std::string>& Positional() const { return _positional; }

 private:
  struct FlagDef {
    std::string name;
    std::string valueName;  // empty: a switch
    std::string help;
    std::string defaultValue;
  };
  const FlagDef* FindFlag(std::string_view name) const;

  std::string _program;
  std::vector<FlagDef> _flags;
  std::vector<std::pair<std::string, std::string>> _given;
  std::vector<std::string> _positional;
  mutable std::string _error;
};

}  // namespace engine
