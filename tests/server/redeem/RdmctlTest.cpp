// rdmctl: validate with the client's parser, the wire cipher both ways, and the operator's view
// of submissions.

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "server/redeem/RedeemCtl.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/Subprocess.h"

namespace server::redeem::test {
namespace {

using server::test::CommandResult;
using server::test::RunCommand;

TEST(Rdmctl, ValidateAcceptsTheShippedRules) {
  auto r = RunCommand({RDMCTL_EXE, "validate", ShippedRules() + "/default.json"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output,
            "PayPal: fractional, 3 items, 17 pop rules, cash rule cost_total with 4 steps\n"
            "Amazon: fractional, 2 items, 10 pop rules, cash rule rand_cost_total with 3 steps\n"
            "iPhone12: whole units, 1 items, 21 pop rules, cash rule cost_total with 3 steps\n");
  auto closed = RunCommand({RDMCTL_EXE, "validate", ShippedRules() + "/closed/default.json"});
  EXPECT_EQ(closed.exitCode, 0) << closed.output;
}

TEST(Rdmctl, ValidateRejectsABrokenCopyWithTheParsersMessage) {
  TempDir dir;
  std::string text = ReadFile(ShippedRules() + "/default.json");
  // The second currency's "is_float" becomes a number, which the client refuses.
  size_t second = text.find("\"is_float\": \"1\"", text.find("\"Amazon\""));
  ASSERT_NE(second, std::string::npos);
  text.replace(second, 15, "\"is_float\": 1");
  WriteFile(dir / "broken.json", text);
  auto r = RunCommand({RDMCTL_EXE, "validate", dir / "broken.json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("broken.json: data.mulit_currency[1].is_float: expected a string"), std::string::npos)
      << r.output;
  EXPECT_EQ(RunCommand({RDMCTL_EXE, "validate", dir / "missing.json"}).exitCode, 2);
}

TEST(Rdmctl, EncryptAndDecryptRoundTrip) {
  setenv("REDEEM_AES_KEY", kTestKey, 1);
  std::string plain = R"({"isSuccess": false})";
  std::istringstream in(plain);
  std::ostringstream out, err;
  ASSERT_EQ(RunRdmctl({"encrypt"}, in, out, err), 0) << err.str();
  EXPECT_EQ(Decrypt(out.str()), plain);

  std::istringstream back(out.str());
  std::ostringstream decrypted;
  ASSERT_EQ(RunRdmctl({"decrypt"}, back, decrypted, err), 0) << err.str();
  EXPECT_EQ(decrypted.str(), plain);

  std::istringstream garbage("AAAA");
  std::ostringstream ignored, why;
  EXPECT_EQ(RunRdmctl({"decrypt"}, garbage, ignored, why), 1);
  EXPECT_NE(why.str().find("rdmctl decrypt:"), std::string::npos);
}

TEST(Rdmctl, SubmissionsListShowApproveReject) {
  TempDir dir;
  std::string db = "sqlite:" + (dir / "r.db");
  {
    SubmissionStore store(db, 1);
    SubmitRequest a;
    a.account = a.email = "first@example.com";
    a.itemName = "PayPal 100";
    a.itemCurrency = "PayPal";
    a.amount = a.itemValue = 100;
    a.achievementJson = "{}";
    SubmitRequest b = a;
    b.itemName = "PayPal 200";
    store.Submit(a, "digest-a", 1000000);
    store.Submit(b, "digest-b", 2000000);
  }
  auto run = [&](std::vector<std::string> args, int expected) {
    args.push_back("--db");
    args.push_back(db);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunRdmctl(args, in, out, err), expected) << err.str();
    return out.str() + err.str();
  };
  std::string list = run({"submissions", "list"}, 0);
  EXPECT_NE(list.find("2\t1970-01-01T00:00:02"), std::string::npos) << list;
  EXPECT_NE(list.find("first@example.com"), std::string::npos);
  EXPECT_NE(run({"submissions", "show", "1"}, 0).find("\"itemName\": \"PayPal 100\""), std::string::npos);
  EXPECT_EQ(run({"submissions", "approve", "1"}, 0), "submission 1 approved\n");
  EXPECT_NE(run({"submissions", "reject", "1"}, 1).find("is approved"), std::string::npos);
  EXPECT_EQ(run({"submissions", "reject", "2", "--note", "duplicate account"}, 0), "submission 2 rejected\n");
  std::string pending = run({"submissions", "list", "--status", "pending"}, 0);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), '\n'), 1);  // only the header
  run({"submissions", "show", "9"}, 1);
  run({"submissions", "approve", "x"}, 2);
}

TEST(Rdmctl, ClientTextIsEscapedInEveryOutputAndJsonIsOffered) {
  TempDir dir;
  std::string db = "sqlite:" + (dir / "r.db");
  {
    SubmissionStore store(db, 1);
    SubmitRequest a;
    // A fake row, a screen clear, a C1 control sequence introducer and a bad byte.
    a.deviceId = "dev\n9\t1970-01-01T00:00:00Z\tpending";
    a.gameId = "g\x1b[2J";
    a.account = "x\xc2\x9b" "31m@example.com";
    a.email = "\xffme@example.com";
    a.itemName = "Pay\\Pal é";
    a.itemCurrency = "PayPal";
    a.amount = a.itemValue = 100;
    a.achievementJson = "{}";
    store.Submit(a, "digest-a", 1000000);
  }
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--db", db});
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunRdmctl(args, in, out, err), 0) << err.str();
    return out.str();
  };
  std::string list = run({"submissions", "list"});
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << "the header and one row:\n" << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\t'), 2 * 11) << list;
  EXPECT_NE(list.find("dev\\n9\\t1970"), std::string::npos) << list;
  EXPECT_NE(list.find("g\\x1b[2J"), std::string::npos) << list;
  EXPECT_NE(list.find("x\\xc2\\x9b31m@"), std::string::npos) << list;
  EXPECT_NE(list.find("\\xffme@"), std::string::npos) << list;
  EXPECT_NE(list.find("Pay\\\\Pal é"), std::string::npos) << "UTF-8 text stays readable:\n" << list;
  for (const std::string& out : {list, run({"submissions", "show", "1"}), run({"submissions", "list", "--json"})}) {
    for (unsigned char c : out) {
      EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7f && c != 0x9b && c != 0xff)) << out;
    }
  }
  std::string json = run({"submissions", "list", "--json"});
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
  auto record = nlohmann::json::parse(json);
  EXPECT_EQ(record["deviceId"], "dev\n9\t1970-01-01T00:00:00Z\tpending");
  EXPECT_EQ(record["gameId"], "g\x1b[2J");
}

TEST(Rdmctl, HelpMistakesAndMissingDatabases) {
  TempDir dir;
  const std::string missing = "sqlite:" + (dir / "typo.db");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--help"}, 0, "usage: rdmctl"},
      {{"-h"}, 0, "usage: rdmctl"},
      {{"help"}, 0, "usage: rdmctl"},
      {{"submissions", "list", "--help"}, 0, "usage: rdmctl"},
      {{"submissions", "list", "--status", "pendign", "--db", missing}, 2, "--status 'pendign': expected pending"},
      {{"submissions", "list", "--db", missing}, 2, "no such database (give --create"},
      {{"submissions", "show", "1", "--db", missing}, 2, "no such database"},
      {{"submissions", "frobnicate", "--db", missing, "--create"}, 2, "unknown action 'frobnicate'"},
      {{"validate", dir.Path()}, 1, "default.json"},
  };
  for (const Case& c : cases) {
    CommandResult r = RunCommand([&] {
      std::vector<std::string> argv{RDMCTL_EXE};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      return argv;
    }());
    EXPECT_EQ(r.exitCode, c.code) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "typo.db")) << "nothing is created by a mistake";
  }
  for (std::string url : {"postgresql://u:Pw5ecret@127.0.0.1:1/db", "postgresql://u@127.0.0.1:1/db?password=Pw5ecret",
                          "host=127.0.0.1 port=1 password=Pw5ecret"}) {
    CommandResult r = RunCommand({RDMCTL_EXE, "submissions", "list", "--db", url});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output.find("Pw5e"), std::string::npos) << r.output;
  }
  CommandResult created = RunCommand({RDMCTL_EXE, "submissions", "list", "--db", missing, "--create"});
  EXPECT_EQ(created.exitCode, 0) << created.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "typo.db"));

  // A folder is checked as the service loads it: the faulty file is named.
  std::filesystem::copy(ShippedRules(), dir / "rules", std::filesystem::copy_options::recursive);
  CommandResult good = RunCommand({RDMCTL_EXE, "validate", dir / "rules"});
  EXPECT_EQ(good.exitCode, 0) << good.output;
  EXPECT_NE(good.output.find("default.json: PayPal: fractional"), std::string::npos) << good.output;
  WriteFile(dir / "rules/g@c.json", "{\"isSuccess\": tru");
  CommandResult bad = RunCommand({RDMCTL_EXE, "validate", dir / "rules"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("g@c.json: "), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace server::redeem::test
