/*
 * Runs one operator command per call and turns its outcome into output, an error message and an
 * exit code. RunRdmctl picks the command: rule documents go through SummariseRules, encrypt and
 * decrypt through the wire cipher, and the two store commands build a Config, check their
 * arguments and only then open a SubmissionStore. Stored records leave either as table rows, with
 * their text passed through Printable, or as JSON built by ToJson and dumped in ASCII. Exceptions
 * thrown by a command end in the two handlers at the bottom of RunRdmctl, which choose between
 * exit codes 2 and 1.
 */
#include "server/redeem/RedeemCtl.h"

#include <algorithm>
#include <filesystem>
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
#include "server/redeem/RuleBook.h"
#include "server/redeem/SubmissionStore.h"

namespace server::redeem {
namespace {

// Goes to the output stream with exit code 0 when help was asked for, and to the error stream with
// exit code 2 after a usage mistake.
constexpr const char* kUsage =
    "usage: rdmctl validate FILE|FOLDER                 check rule documents as the client parses them\n"
    "       rdmctl encrypt|decrypt [--settings FILE]      standard input to standard output\n"
    "       rdmctl submissions list [--status S] [--limit N] [--json] [--db URL]\n"
    "       rdmctl submissions show ID [--json] [--db URL]\n"
    "       rdmctl submissions approve|reject ID [--note TEXT] [--db URL]\n"
    "       rdmctl prize-orders list [--limit N] [--json] [--db URL]\n"
    "       rdmctl help | --help | -h\n"
    "  --status   pending, declined, approved or rejected (default: all)\n"
    "  --db       sqlite:PATH or postgresql://... (default sqlite:redeem-server.db); a SQLite file\n"
    "             that does not exist is an error unless --create is given\n"
    "  --json     one JSON object per line instead of a table\n"
    "Prize orders are listed with their postal addresses: this output is for the operator only.\n"
    "Text from clients (ids, accounts, e-mail addresses) is printed with control characters\n"
    "escaped (\\n, \\t, \\x1b ...), so it can neither move the cursor nor fake a row.\n";

// The values --status may take. The usage text and the error message in Submissions spell out the
// same four words, so a change here has to be made there too.
constexpr const char* kStatuses[] = {"pending", "declined", "approved", "rejected"};

// Text from clients on the operator's terminal: control characters (C0, DEL, C1) and bytes that
// are not UTF-8 become escapes, and so does the backslash, so the output reads back unambiguously.
std::string Printable(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // Writes one byte as two hex digits, high half first: 0x1b gives index 1 and index 11, so the
  // output is \x1b.
  auto hex = [&](unsigned char c) {
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  };
  for (size_t i = 0; i < text.size();) {
    // Unsigned, because a byte such as 0xc3 is negative in a signed char and would fall into the c
    // < 0x20 branch.
    auto c = static_cast<unsigned char>(text[i]);
    // Doubling the backslash keeps two inputs apart: a real newline prints as \n, while a client's
    // own backslash followed by n prints as \\n.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      hex(c);
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // A whole UTF-8 sequence passes, except U+0080..U+009F (C1 controls, CSI among them).
      size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
      // The length is checked before any following byte is read, so a sequence cut off at the end
      // of the text is not read past. E2 82 at the end needs three bytes, has two, and comes out
      // as \xe2\x82.
      bool whole = len > 0 && i + len <= text.size();
      // Each following byte must have the form 10xxxxxx. For C3 A9, A9 & C0 is 80, so the pair
      // counts as whole; the loop stops at the first byte that does not fit.
      for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
      // Reading text[i + 1] is in range here: it happens only when whole is true and c is 0xc2,
      // which means a length of two that was already checked. C2 9B is whole but below A0, so it
      // is escaped.
      if (!whole || (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)) {
        // Only the lead byte is escaped. The loop then moves on by one and judges the next byte
        // afresh, so valid text right after a broken sequence is kept.
        hex(c);
      } else {
        out.append(text.substr(i, len));
        // The index already stands after the whole sequence, so continue has to skip the ++i
        // below, which would swallow the next character.
        i += len;
        continue;
      }
    }
    ++i;
  }
  return out;
}

// Flags that take no value, taken out before the settings are read.
bool TakeSwitch(std::vector<std::string>& args, const char* name) {
  // Compares whole arguments, so "--json=1" does not match and stays in the list for Config to
  // deal with. One occurrence is removed per call.
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

// A SQLite database named by the operator must exist: a typo must not make a new, empty one.
void CheckDatabaseExists(const std::string& url, bool create) {
  if (create || url.rfind("sqlite:", 0) != 0) return;
  std::error_code ec;
  // substr(7) drops "sqlite:", so "sqlite:redeem-server.db" looks for redeem-server.db. The
  // overload with ec does not throw; a path that cannot be examined gives false and is reported as
  // missing.
  if (!std::filesystem::exists(url.substr(7), ec)) {
    throw ConfigError(url + ": no such database (give --create to make a new one)");
  }
}

std::string ReadAll(std::istream& in) {
  std::stringstream text;
  // For an empty stream this inserts nothing and sets the fail bit of text, but str() still
  // returns an empty string, so empty input is no error here.
  text << in.rdbuf();
  return text.str();
}

server::Config CtlConfig(const std::vector<std::string>& args) {
  auto keys = RedeemServiceDefaults();
  // The tool's own options join the service's defaults, so one Config serves both. All commands
  // that build a Config share these keys, which is why PrizeOrders has to refuse --status itself.
  keys.insert({{"status", ""}, {"limit", "100"}, {"note", ""}});
  server::Config config(keys);
  config.Load(kEnvPrefix, args);
  return config;
}

nlohmann::json ToJson(const SubmissionRecord& r) {
  // With exceptions turned off, text that does not parse gives a discarded value. The record is
  // then still shown, with the stored text as a plain JSON string under "achievement". An
  // undecided record gets null for "decidedAt".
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

int Submissions(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const bool json = TakeSwitch(args, "--json");
  const bool create = TakeSwitch(args, "--create");
  server::Config config = CtlConfig(args);
  const auto& words = config.Positional();
  if (words.empty()) {
    err << kUsage;
    return 2;
  }
  // Everything is checked before the database is opened, so a mistake changes nothing.
  const std::string& action = words[0];
  if (action != "list" && action != "show" && action != "approve" && action != "reject") {
    err << "rdmctl submissions: unknown action '" << Printable(action) << "'\n" << kUsage;
    return 2;
  }
  const std::string& status = config.Get("status");
  // An empty status means no filter and passes; any other value must be one of kStatuses.
  if (!status.empty() && std::find(std::begin(kStatuses), std::end(kStatuses), status) == std::end(kStatuses)) {
    err << "rdmctl submissions: --status '" << Printable(status)
        << "': expected pending, declined, approved or rejected\n";
    return 2;
  }
  if (action == "list" && words.size() != 1) {
    err << "rdmctl submissions list: unexpected argument '" << Printable(words[1]) << "'\n";
    return 2;
  }
  // The three actions other than list take exactly the action and an id, so words[1] can be read
  // below without a further check.
  if (action != "list" && words.size() != 2) {
    err << "rdmctl submissions " << action << ": expected one submission id\n";
    return 2;
  }
  // Has to come before either SubmissionStore below is constructed, otherwise the check would run
  // after the database was opened.
  CheckDatabaseExists(config.Get("db"), create);
  if (action == "list") {
    // Read before the store is opened, so a failure to read the limit leaves the database
    // untouched.
    int64_t limit = config.GetInt("limit");
    SubmissionStore store(config.Get("db"), 1);
    std::vector<SubmissionRecord> records = store.List(status, limit);
    if (json) {
      // Indent -1 keeps each record on one line. The third argument escapes non-ASCII characters,
      // and the replace handler puts U+FFFD in place of invalid UTF-8, where the default handler
      // would throw and end the listing midway.
      for (const SubmissionRecord& r : records) out << ToJson(r).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) << "\n";
      return 0;
    }
    // The twelve headings match the fields of the row below in number and order; change both
    // together. Printable turns a tab inside a client's text into an escape, so it cannot shift
    // the columns.
    out << "id\treceived\tstatus\tgame\tdevice\tcurrency\titem\tvalue\tamount\taccount\temail\treview\n";
    for (const SubmissionRecord& r : records) {
      out << r.id << '\t' << FormatIsoUtc(r.receivedAtMicros) << '\t' << Printable(r.status) << '\t'
          << Printable(r.gameId) << '\t' << Printable(r.deviceId) << '\t' << Printable(r.itemCurrency) << '\t'
          << Printable(r.itemName) << '\t' << r.itemValue << '\t' << r.amount << '\t' << Printable(r.account)
          << '\t' << Printable(r.email) << '\t' << Printable(r.reviewId) << '\n';
    }
    return 0;
  }
  int64_t id = 0;
  try {
    size_t used = 0;
    id = std::stoll(words[1], &used);
    // stoll stops at the first character that is not a digit: "12abc" gives 12 with used at 2 of
    // 5. Throwing here sends it to the same handler that takes text without a number and numbers
    // out of range.
    if (used != words[1].size()) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    err << "rdmctl submissions " << action << ": '" << Printable(words[1]) << "' is not a submission id\n";
    return 2;
  }
  SubmissionStore store(config.Get("db"), 1);
  if (action == "show") {
    auto record = store.Find(id);
    if (!record) {
      err << "rdmctl submissions show: no submission " << id << "\n";
      return 1;
    }
    // Escaped as JSON, non-ASCII included, so nothing a client sent acts on the terminal.
    out << ToJson(*record).dump(json ? -1 : 2, ' ', true, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  }
  // Approve and reject share this call and differ only in the flag. The store answers with a
  // problem text, and an empty text means the decision was made.
  std::string problem = store.Decide(id, action == "approve", config.Get("note"), NowUnixMicros());
  if (!problem.empty()) {
    err << "rdmctl submissions " << action << ": " << Printable(problem) << "\n";
    return 1;
  }
  out << "submission " << id << " " << (action == "approve" ? "approved" : "rejected") << "\n";
  return 0;
}

nlohmann::json ToJson(const PrizeOrderRecord& o) {
  const PrizeOrderRequest& r = o.request;
  return {{"id", o.id},
          {"receivedAt", FormatIsoUtc(o.receivedAtMicros)},
          {"orderId", o.orderId},
          {"gameId", r.gameId},
          {"packageName", r.packageName},
          {"system", r.system},
          {"deviceId", r.deviceId},
          {"idfa", r.idfa},
          {"prizeId", r.prizeId},
          {"prizeName", r.prizeName},
          {"currency", r.currency},
          {"balance", r.balance},
          {"address",
           {{"name", r.name},
            {"phoneNumber", r.phoneNumber},
            {"email", r.email},
            {"addressLine1", r.addressLine1},
            {"addressLine2", r.addressLine2},
            {"city", r.city}}}};
}

int PrizeOrders(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const bool json = TakeSwitch(args, "--json");
  const bool create = TakeSwitch(args, "--create");
  server::Config config = CtlConfig(args);
  const auto& words = config.Positional();
  // The list action takes no further words, so this one test covers a missing action, an unknown
  // one and extra arguments.
  if (words.size() != 1 || words[0] != "list") {
    err << "rdmctl prize-orders: expected the action 'list'\n" << kUsage;
    return 2;
  }
  // CtlConfig knows the status key for the sake of submissions, so it has to be refused here;
  // otherwise the filter would be ignored without a word.
  if (!config.Get("status").empty()) {
    err << "rdmctl prize-orders list: prize orders have no --status\n";
    return 2;
  }
  int64_t limit = config.GetInt("limit");
  CheckDatabaseExists(config.Get("db"), create);
  SubmissionStore store(config.Get("db"), 1);
  std::vector<PrizeOrderRecord> orders = store.ListPrizeOrders(limit);
  if (json) {
    for (const PrizeOrderRecord& o : orders)
      out << ToJson(o).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  }
  // The two literals join into one row of fifteen headings, in the same order as the fields
  // written below.
  out << "id\treceived\torder\tgame\tdevice\tprize\tname\tcurrency\tbalance\trecipient\tphone\temail"
         "\taddress1\taddress2\tcity\n";
  for (const PrizeOrderRecord& o : orders) {
    const PrizeOrderRequest& r = o.request;
    out << o.id << '\t' << FormatIsoUtc(o.receivedAtMicros) << '\t' << Printable(o.orderId) << '\t'
        << Printable(r.gameId) << '\t' << Printable(r.deviceId) << '\t' << r.prizeId << '\t'
        << Printable(r.prizeName) << '\t' << Printable(r.currency) << '\t' << r.balance << '\t'
        << Printable(r.name) << '\t' << Printable(r.phoneNumber) << '\t' << Printable(r.email) << '\t'
        << Printable(r.addressLine1) << '\t' << Printable(r.addressLine2) << '\t' << Printable(r.city) << '\n';
  }
  return 0;
}

int ValidateFolder(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace

// Lines are appended to what the caller passes in, not cleared first. On a false result error is
// never empty, because a fallback text fills in when the parser gave none.
bool SummariseRules(const std::string& text, std::vector<std::string>& lines, std::string& error) {
  std::shared_ptr<RdmNS::RdmConfig> config = RdmNS::RdmConfig::Parse(text, &error);
  if (!config) {
    if (error.empty()) error = "not a configuration document";
    return false;
  }
  // A closed document is still a valid one, so this returns true with a single line and does not
  // list its currencies.
  if (!config->isSuccess) {
    lines.push_back("closed: isSuccess is false, the reward mode stays closed");
    return true;
  }
  for (const auto& [name, currency] : config->currencyMap) {
    std::ostringstream line;
    // A currency PayPal that is not fractional, with 3 items, 2 pop rules and an unnamed cash rule
    // of 4 steps reads "PayPal: whole units, 3 items, 2 pop rules, cash rule (null) with 4 steps".
    line << name << ": " << (currency.isFloat ? "fractional" : "whole units") << ", " << currency.items.size()
         << " items, " << currency.popRules.size() << " pop rules, cash rule "
         << currency.cashRule.name.value_or("(null)") << " with " << currency.cashRule.rules.size() << " steps";
    lines.push_back(line.str());
  }
  if (config->currencyMap.empty()) lines.push_back("open, with no currency");
  return true;
}

namespace {

// The folder as the service would load it: refused as a whole, naming the file and the fault,
// or one summary per document.
int ValidateFolder(const std::string& folder, std::ostream& out, std::ostream& err) {
  // The key only encrypts the answers; any key checks the documents alike.
  RuleLoad load = RuleBook::LoadFolder(folder, "0000000000000000");
  if (!load.rules) {
    err << Printable(load.error) << "\n";
    return 1;
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The extension is the part from the last dot, compared with case: rules.json counts,
    // rules.json.bak and RULES.JSON do not.
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().filename());
  }
  // Directory order is unspecified, so sorting gives the same output on each run over the same
  // files.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    std::ifstream file(folder + "/" + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string error;
    SummariseRules(ReadAll(file), lines, error);
    for (const auto& line : lines) out << Printable(name) << ": " << Printable(line) << "\n";
  }
  return 0;
}

}  // namespace

int RunRdmctl(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "help" || Config::WantsHelp(args)) {
    out << kUsage;
    return 0;
  }
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (command == "validate") {
      if (rest.size() != 1) {
        err << "rdmctl validate: expected one FILE or FOLDER\n";
        return 2;
      }
      std::error_code ec;
      // With ec a missing path gives false instead of throwing. It then fails to open as a file
      // below and ends with exit code 2.
      if (std::filesystem::is_directory(rest[0], ec)) return ValidateFolder(rest[0], out, err);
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
      for (const auto& line : lines) out << Printable(line) << "\n";
      return 0;
    }
    if (command == "encrypt" || command == "decrypt") {
      server::Config config = CtlConfig(rest);
      if (!config.Positional().empty()) {
        err << "rdmctl " << command << ": reads standard input, expected no argument\n";
        return 2;
      }
      // The key is loaded before standard input is read, so a fault in the settings shows up
      // without waiting for input.
      std::string key = LoadAesKey(config.Get("settings"));
      // Encrypt uses these bytes as they are, so a final newline in the input becomes part of the
      // message. Only decrypt trims the end.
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
      // Line ends and spaces after the Base64 were cut above, so a file saved with a final newline
      // decodes like the bare text.
      auto result = engine::crypto::DecryptFromBase64(input, key);
      if (!result.Ok()) {
        err << "rdmctl decrypt: " << engine::crypto::CryptoErrorText(result.error) << "\n";
        return 1;
      }
      out << result.bytes;
      return 0;
    }
    if (command == "submissions") return Submissions(rest, out, err);
    if (command == "prize-orders") return PrizeOrders(rest, out, err);
    err << "rdmctl: unknown command '" << Printable(command) << "'\n" << kUsage;
    return 2;
  } catch (const ConfigError& e) {
    err << "rdmctl " << Printable(command) << ": " << Printable(e.what()) << "\n";
    return 2;
  } catch (const std::exception& e) {
    // Other failures, such as a filesystem error while a folder is listed, exit with 1.
    err << "rdmctl " << Printable(command) << ": " << Printable(e.what()) << "\n";
    return 1;
  }
}

}  // namespace server::redeem
