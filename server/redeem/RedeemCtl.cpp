#include "server/redeem/RedeemCtl.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "sdk/rdm/RdmConfig.h"
#include "server/common/Config.h"
#include "server/common/TimeFormat.h"
#include "server/redeem/RedeemService.h"
#include "server/redeem/SubmissionStore.h"

namespace server::redeem {
namespace {

constexpr const char* kUsage =
    "usage: rdmctl validate FILE\n"
    "       rdmctl encrypt|decrypt [--settings FILE]      (standard input to standard output)\n"
    "       rdmctl submissions list [--status S] [--limit N] [--db URL]\n"
    "       rdmctl submissions show|approve|reject ID [--note TEXT] [--db URL]\n";

std::string ReadAll(std::istream& in) {
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

server::Config CtlConfig(const std::vector<std::string>& args) {
  auto keys = RedeemServiceDefaults();
  keys.insert({{"status", ""}, {"limit", "100"}, {"note", ""}});
  server::Config config(keys);
  config.Load(kEnvPrefix, args);
  return config;
}

nlohmann::json ToJson(const SubmissionRecord& r) {
  nlohmann::json achievement = nlohmann::json::parse(r.achievementJson, nullptr, false);
  return {{"id", r.id},
          {"receivedAt", FormatIsoUtc(r.receivedAtMicros)},
          {"status", r.status},
          {"reason", r.reason},
          {"reviewId", r.reviewId},
          {"gameId", r.gameId},
          {"packageName", r.packageName},
          {"system", r.system},
          {"deviceId", r.deviceId},
          {"idfa", r.idfa},
          {"account", r.account},
          {"email", r.email},
          {"itemName", r.itemName},
          {"itemCurrency", r.itemCurrency},
          {"itemValue", r.itemValue},
          {"amount", r.amount},
          {"achievement", achievement.is_discarded() ? nlohmann::json(r.achievementJson) : achievement},
          {"answer", r.answer},
          {"decidedAt", r.decidedAtMicros ? nlohmann::json(FormatIsoUtc(*r.decidedAtMicros)) : nlohmann::json()}};
}

int Submissions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  server::Config config = CtlConfig(args);
  const auto& words = config.Positional();
  if (words.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& action = words[0];
  SubmissionStore store(config.Get("db"), 1);
  if (action == "list") {
    int64_t limit = config.GetInt("limit");
    out << "id\treceived\tstatus\tgame\tdevice\tcurrency\titem\tvalue\tamount\taccount\temail\treview\n";
    for (const SubmissionRecord& r : store.List(config.Get("status"), limit)) {
      out << r.id << '\t' << FormatIsoUtc(r.receivedAtMicros) << '\t' << r.status << '\t' << r.gameId << '\t'
          << r.deviceId << '\t' << r.itemCurrency << '\t' << r.itemName << '\t' << r.itemValue << '\t' << r.amount
          << '\t' << r.account << '\t' << r.email << '\t' << r.reviewId << '\n';
    }
    return 0;
  }
  if (action != "show" && action != "approve" && action != "reject") {
    err << "rdmctl submissions: unknown action '" << action << "'\n" << kUsage;
    return 2;
  }
  if (words.size() != 2) {
    err << "rdmctl submissions " << action << ": expected one submission id\n";
    return 2;
  }
  int64_t id = 0;
  try {
    size_t used = 0;
    id = std::stoll(words[1], &used);
    if (used != words[1].size()) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    err << "rdmctl submissions " << action << ": '" << words[1] << "' is not a submission id\n";
    return 2;
  }
  if (action == "show") {
    auto record = store.Find(id);
    if (!record) {
      err << "rdmctl submissions show: no submission " << id << "\n";
      return 1;
    }
    out << ToJson(*record).dump(2) << "\n";
    return 0;
  }
  std::string problem = store.Decide(id, action == "approve", config.Get("note"), NowUnixMicros());
  if (!problem.empty()) {
    err << "rdmctl submissions " << action << ": " << problem << "\n";
    return 1;
  }
  out << "submission " << id << " " << (action == "approve" ? "approved" : "rejected") << "\n";
  return 0;
}

}  // namespace

bool SummariseRules(const std::string& text, std::vector<std::string>& lines, std::string& error) {
  std::shared_ptr<RdmNS::RdmConfig> config = RdmNS::RdmConfig::Parse(text, &error);
  if (!config) {
    if (error.empty()) error = "not a configuration document";
    return false;
  }
  if (!config->isSuccess) {
    lines.push_back("closed: isSuccess is false, the reward mode stays closed");
    return true;
  }
  for (const auto& [name, currency] : config->currencyMap) {
    std::ostringstream line;
    line << name << ": " << (currency.isFloat ? "fractional" : "whole units") << ", " << currency.items.size()
         << " items, " << currency.popRules.size() << " pop rules, cash rule "
         << currency.cashRule.name.value_or("(null)") << " with " << currency.cashRule.rules.size() << " steps";
    lines.push_back(line.str());
  }
  if (config->currencyMap.empty()) lines.push_back("open, with no currency");
  return true;
}

int RunRdmctl(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (command == "validate") {
      if (rest.size() != 1) {
        err << "rdmctl validate: expected one FILE\n";
        return 2;
      }
      std::ifstream file(rest[0], std::ios::binary);
      if (!file) {
        err << rest[0] << ": cannot open\n";
        return 2;
      }
      std::vector<std::string> lines;
      std::string error;
      if (!SummariseRules(ReadAll(file), lines, error)) {
        err << rest[0] << ": " << error << "\n";
        return 1;
      }
      for (const auto& line : lines) out << line << "\n";
      return 0;
    }
    if (command == "encrypt" || command == "decrypt") {
      server::Config config = CtlConfig(rest);
      if (!config.Positional().empty()) {
        err << "rdmctl " << command << ": reads standard input, expected no argument\n";
        return 2;
      }
      std::string key = LoadAesKey(config.Get("settings"));
      std::string input = ReadAll(in);
      if (command == "encrypt") {
        auto result = engine::crypto::EncryptToBase64(input, key);
        if (!result.Ok()) {
          err << "rdmctl encrypt: " << engine::crypto::CryptoErrorText(result.error) << "\n";
          return 1;
        }
        out << result.bytes;  // no newline: the output is a request body as it stands
        return 0;
      }
      while (!input.empty() && (input.back() == '\n' || input.back() == '\r' || input.back() == ' ')) input.pop_back();
      auto result = engine::crypto::DecryptFromBase64(input, key);
      if (!result.Ok()) {
        err << "rdmctl decrypt: " << engine::crypto::CryptoErrorText(result.error) << "\n";
        return 1;
      }
      out << result.bytes;
      return 0;
    }
    if (command == "submissions") return Submissions(rest, out, err);
    err << "rdmctl: unknown command '" << command << "'\n" << kUsage;
    return 2;
  } catch (const ConfigError& e) {
    err << "rdmctl " << command << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "rdmctl " << command << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace server::redeem
