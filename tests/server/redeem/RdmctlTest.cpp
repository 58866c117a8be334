// rdmctl: validate with the client's parser, the wire cipher both ways, and the operator's view
// of submissions.

#include <sstream>

#include "server/redeem/RedeemCtl.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/Subprocess.h"

namespace server::redeem::test {
namespace {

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

}  // namespace
}  // namespace server::redeem::test
