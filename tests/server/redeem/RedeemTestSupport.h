#pragma once
// Shared by the redeem service tests: a temporary folder, the service started on port 0 with a
// test key, and a client that speaks the wire format (encrypted JSON bodies as "text/plain").

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "tests/server/support/HttpClient.h"
#include "tests/server/support/ServiceProcess.h"

namespace server::redeem::test {

// The tests' own key; the shipped key lives only in the settings file.
inline constexpr const char* kTestKey = "TestKey-0123abcd";

inline int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

inline std::string ShippedRules() { return std::string(TP_SOURCE_DIR) + "/server/redeem/rules"; }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/redeem-test-XXXXXX";
    _path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& Path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

inline std::string Encrypt(const std::string& json, const std::string& key = kTestKey) {
  return engine::crypto::EncryptToBase64(json, key).bytes;
}

inline std::optional<std::string> Decrypt(const std::string& body, const std::string& key = kTestKey) {
  auto plain = engine::crypto::DecryptFromBase64(body, key);
  if (!plain.Ok()) return std::nullopt;
  return plain.bytes;
}

struct WireAnswer {
  long status = 0;
  std::string raw;               // the body as sent
  std::optional<nlohmann::json> json;  // the decrypted answer when the body was encrypted
};

inline WireAnswer PostRaw(server::test::HttpClient& client, const std::string& url, const std::string& body) {
  auto r = client.Post(url, body, {"Content-Type: text/plain"});
  WireAnswer a;
  a.status = r.status;
  a.raw = r.body;
  if (r.status == 200) {
    if (auto plain = Decrypt(r.body)) {
      auto parsed = nlohmann::json::parse(*plain, nullptr, false);
      if (!parsed.is_discarded()) a.json = parsed;
    }
  }
  return a;
}

inline WireAnswer PostJson(server::test::HttpClient& client, const std::string& url, const nlohmann::json& body) {
  return PostRaw(client, url, Encrypt(body.dump()));
}

// The configuration request exactly as the client builds it.
inline nlohmann::json ConfigBody(const std::string& gameId, const std::string& channel) {
  nlohmann::ordered_json j;
  j["gameId"] = gameId;
  j["system"] = "android";
  j["packageName"] = "com.example.trickpuzzle";
  j["deviceId"] = "device-1";
  j["idfa"] = "idfa-1";
  j["channel"] = channel;
  return nlohmann::json::parse(j.dump());
}

// A submission as the client builds it; tests change fields from here.
struct Submission {
  std::string gameId = "trickpuzzle";
  std::string deviceId = "device-1";
  double amount = 150;
  std::string account = "player@example.com";
  std::string email = "player@example.com";
  std::string itemName = "PayPal 100";
  double itemValue = 100;
  std::string itemCurrency = "PayPal";
  std::string achievementNonce = "1";  // varies the bytes without changing the decision

  std::string Json() const {
    nlohmann::ordered_json j;
    j["gameId"] = gameId;
    j["packageName"] = "com.example.trickpuzzle";
    j["system"] = "android";
    j["deviceId"] = deviceId;
    j["idfa"] = "idfa-1";
    j["cashInfo"] = {{"amount", amount},         {"paypalAccount", account}, {"email", email},
                     {"itemName", itemName},     {"itemValue", itemValue},   {"itemCurrency", itemCurrency}};
    j["achievement"] = {{"RDM_active_day", "3"}, {"RDM_show_ad_number", "21"}, {"RDM_nonce", achievementNonce}};
    return j.dump();
  }
};

// The service executable with a temporary database; the key comes from the environment.
class RedeemServer {
 public:
  explicit RedeemServer(std::string dbUrl, std::vector<std::string> extra = {}, std::string rules = ShippedRules())
      : _dbUrl(std::move(dbUrl)), _extra(std::move(extra)), _rules(std::move(rules)) {
    Start();
  }

  void Start() {
    setenv("REDEEM_AES_KEY", kTestKey, 1);
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", _dbUrl, "--rules", _rules};
    args.insert(args.end(), _extra.begin(), _extra.end());
    _process = std::make_unique<server::test::ServiceProcess>(REDEEM_SERVER_EXE, args);
  }
  void Restart() {
    _process.reset();
    Start();
  }

  server::test::ServiceProcess& Process() { return *_process; }
  std::string Url(const std::string& path = "") const { return _process->Url() + path; }
  const std::string& DbUrl() const { return _dbUrl; }

 private:
  std::string _dbUrl;
  std::vector<std::string> _extra;
  std::string _rules;
  std::unique_ptr<server::test::ServiceProcess> _process;
};

}  // namespace server::redeem::test
