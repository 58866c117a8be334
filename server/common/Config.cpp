#include "server/common/Config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

namespace server {
namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string EnvName(std::string_view prefix, const std::string& key) {
  std::string name(prefix);
  for (char c : key) name.push_back(c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return name;
}

}  // namespace

std::map<std::string, std::string> Config::ServerDefaults() {
  return {{"listen", "127.0.0.1:0"},     {"max-body-bytes", "1048576"}, {"max-pending-body-bytes", "268435456"},
          {"read-timeout", "10"},         {"max-connections", "512"},
          {"max-connections-per-address", "64"}, {"threads", "8"},        {"io-threads", "0"},
          {"max-queued-requests", "256"}, {"tls-cert", ""}, {"tls-key", ""}};
}

std::map<std::string, std::string> Config::ServerHelp() {
  return {
      {"listen", "address to listen on, HOST:PORT or [IPv6]:PORT; port 0 picks a free one"},
      {"max-body-bytes", "largest request body accepted, in bytes; larger ones get 413"},
      {"max-pending-body-bytes", "request bodies held at once across all connections, in bytes (0: no cap); beyond: 429"},
      {"read-timeout", "seconds a connection may stay silent, and a request may take to arrive whole (twice that when its start is not seen)"},
      {"max-connections", "open connections, a count; at the limit the one waiting longest for its request makes room"},
      {"max-connections-per-address", "open connections from one client address, a count"},
      {"threads", "handler threads, a count"},
      {"io-threads", "network I/O threads, a count (0: one per core)"},
      {"max-queued-requests", "requests waiting for a handler thread, a count; beyond: 429"},
      {"drain-seconds", "seconds SIGTERM waits for requests in flight before stopping"},
      {"log-level", "lowest level written: debug, info, warn or error"},
      {"tls-cert", "PEM file of the certificate chain to serve HTTPS with (empty: plain HTTP, e.g. behind a TLS proxy)"},
      {"tls-key", "PEM file of the private key of tls-cert"},
      {"db", "database: sqlite:PATH or postgresql://USER@HOST/NAME (password from a .pgpass file or PGPASSWORD)"},
  };
}

Config::Config(std::map<std::string, std::string> defaults) : _values(std::move(defaults)) {
  for (const auto& [key, value] : _values) _origin[key] = "default";
}

void Config::SetFrom(const std::string& key, std::string value, const std::string& where) {
  if (!_values.count(key)) {
    std::string known;
    for (const auto& [k, v] : _values) known += (known.empty() ? "" : ", ") + k;
    throw ConfigError(where + ": unknown setting '" + key + "' (expected one of: " + known + ")");
  }
  _values[key] = std::move(value);
  _origin[key] = where;
}

void Config::Set(const std::string& key, std::string value) { SetFrom(key, std::move(value), "program"); }

void Config::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ConfigError(path + ": cannot open the config file");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    size_t eq = trimmed.find('=');
    std::string where = path + ":" + std::to_string(number);
    if (eq == std::string::npos) throw ConfigError(where + ": expected 'key = value'");
    std::string key = Trim(trimmed.substr(0, eq));
    if (key.empty()) throw ConfigError(where + ": expected a key before '='");
    SetFrom(key, Trim(trimmed.substr(eq + 1)), where);
  }
}

void Config::LoadEnvironment(std::string_view envPrefix) {
  for (const auto& [key, value] : std::map<std::string, std::string>(_values)) {
    std::string name = EnvName(envPrefix, key);
    if (const char* v = std::getenv(name.c_str())) SetFrom(key, v, "environment " + name);
  }
}

void Config::LoadFlags(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      _positional.push_back(arg);
      continue;
    }
    std::string key = arg.substr(2), value;
    size_t eq = key.find('=');
    if (eq != std::string::npos) {
      value = key.substr(eq + 1);
      key = key.substr(0, eq);
    } else {
      if (i + 1 >= args.size()) throw ConfigError("flag --" + key + ": expected a value after it");
      value = args[++i];
    }
    if (key == "config") continue;  // read by Load() before the file
    SetFrom(key, value, "flag --" + key);
  }
}

void Config::Load(std::string_view envPrefix, const std::vector<std::string>& args) {
  std::string file;
  std::string envFile = EnvName(envPrefix, "config");
  if (const char* v = std::getenv(envFile.c_str())) file = v;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config" && i + 1 < args.size()) file = args[i + 1];
    if (args[i].rfind("--config=", 0) == 0) file = args[i].substr(9);
  }
  if (!file.empty()) LoadFile(file);
  LoadEnvironment(envPrefix);
  LoadFlags(args);
}

const std::string& Config::Get(const std::string& key) const {
  auto it = _values.find(key);
  if (it == _values.end()) throw ConfigError("setting '" + key + "' is not declared");
  return it->second;
}

int64_t Config::GetInt(const std::string& key) const {
  const std::string& v = Get(key);
  int64_t out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size())
    throw ConfigError(_origin.at(key) + ": setting '" + key + "' expected an integer, got '" + v + "'");
  return out;
}

bool Config::Has(const std::string& key) const { return _values.count(key) > 0; }

bool Config::WantsHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

std::string Config::Usage(std::string_view program, std::string_view envPrefix,
                          const std::map<std::string, std::string>& help) const {
  std::string text = "usage: " + std::string(program) + " [--KEY VALUE]... (or --KEY=VALUE, or " +
                     EnvName(envPrefix, "key") + " in the environment, or --config FILE of key = value lines)\n";
  for (const auto& [key, value] : _values) {
    const std::string env = EnvName(envPrefix, key);
    text += "  --" + key + " (" + env + "), default: " + (value.empty() ? "(none)" : value) + "\n";
    auto line = help.find(key);
    text += "      " + (line == help.end() ? std::string("(no description)") : line->second) + "\n";
  }
  return text;
}

}  // namespace server
