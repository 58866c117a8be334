/*
 * Checks the SDK's small helpers and its settings. The e-mail scanner is tested three ways:
 * against a fixed table, against the regular expression it must agree with, and on very long text.
 * Other tests cover comparisons, number and time formatting, encryption and files in the shared
 * data folder. The settings tests go from JSON text through validation to overrides from the
 * environment. The time zone, the environment variables and the shared folder belong to the whole
 * process, so the tests that change them set them back before they end.
 */
#include "sdk/rdm/RdmBase.h"

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"
#include "sdk/rdm/RdmSettings.h"
#include "RdmTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

namespace RdmNS {
namespace {

TEST(RdmBaseTest, CheckEmailTable) {
  const std::pair<const char*, bool> cases[] = {
      {"player@example.com", true},
      {"first.last-name_9@mail.example.co", true},
      {"UPPER@EXAMPLE.ORG", true},
      {"a@b.cd", true},
      {"a@b.info", true},
      {"a@b-c.d-e.com", true},
      {"a@b.123", true},
      {"a@[10.0.0.1]", true},
      {"a@[10.0.0.abc]", true},
      {"a@[1.22.333.4", true},
      {"a@b.com]", true},
      {"a@localhost", false},  // no dot after the at sign
      {"a@b.museum", false},   // final part of five letters
      {"a@b.c", false},
      {"a@b.1234", false},
      {"a@b..com", false},
      {"a@.com", false},
      {"@b.com", false},
      {"a b@c.com", false},
      {"a+tag@b.com", false},
      {"a@b@c.com", false},
      {"a@b.com ", false},
      {"a@b.c0m", false},
      {"a@[1000.0.0.1]", false},
      {"a@[1.2.3]", false},
      {"a@b.com]]", false},
      {"", false},
      {"a@", false},
      {"a@b_c.com", false},
  };
  for (const auto& [email, expected] : cases) EXPECT_EQ(RdmBase::CheckEmail(email), expected) << email;
}

// The scanner must agree with the pattern itself on whatever text it is given.
TEST(RdmBaseTest, CheckEmailAgreesWithThePattern) {
  const std::regex pattern(
      R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
  const std::string alphabet = "ab1@.[]-_Z9 ";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  int matches = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 14);
    for (int c = 0; c < length; ++c) text.push_back(alphabet[random() % alphabet.size()]);
    // Bias towards the shapes that match, so both answers are well exercised.
    if (i % 3 == 0) text = "ab@" + text.substr(0, 4) + ".com";
    // Runs after the other shape and replaces it when both apply, as at i = 15. The first group
    // goes up to 1199, so some groups have four digits and must be refused.
    if (i % 5 == 0) text = "x@[" + std::to_string(random() % 1200) + "." + std::to_string(random() % 9) + ".1." + text.substr(0, 3);
    const bool expected = std::regex_match(text, pattern);
    matches += expected;
    ASSERT_EQ(RdmBase::CheckEmail(text), expected) << "'" << text << "'";
  }
  // Makes sure the generator still gives enough valid addresses. If nearly all were invalid, the
  // accepting side would hardly be tested.
  EXPECT_GT(matches, 500);
}

// A matcher that recursed once per character could run out of stack here. The second address has
// no dot after the at sign, so it must be refused despite its length.
TEST(RdmBaseTest, CheckEmailOnLongInputDoesNotRecurse) {
  std::string local(200000, 'a');
  EXPECT_TRUE(RdmBase::CheckEmail(local + "@" + std::string(100000, 'b') + ".com"));
  EXPECT_FALSE(RdmBase::CheckEmail(local + "@" + std::string(100000, 'b')));
}

TEST(RdmBaseTest, JudgeOpAndCentToString) {
  struct Op {
    double ori;
    const char* op;
    double value;
    bool expected;
  };
  // The "Than" forms include equality and the short ones do not: 3 against 3 is true for
  // "lessThan" and false for "less". Names are case-sensitive, and an unknown or empty one gives
  // false.
  const Op ops[] = {{3, "lessThan", 3, true}, {3, "less", 3, false},    {2, "less", 3, true},
                    {3, "moreThan", 3, true}, {3, "more", 3, false},    {4, "more", 3, true},
                    {3, "equal", 3, true},    {3, "equal", 3.5, false}, {3, "LessThan", 3, false},
                    {1, "", 1, false}};
  for (const Op& op : ops) EXPECT_EQ(RdmBase::JudgeOp(op.ori, op.op, op.value), op.expected) << op.op << " " << op.ori;

  // Cents are padded to two digits, so 5 becomes "0.05", and a negative amount carries one sign in
  // front.
  const std::pair<int64_t, const char*> cents[] = {{1234, "12.34"}, {5, "0.05"}, {0, "0.00"}, {1000, "10.00"},
                                                   {100, "1.00"},   {99, "0.99"}, {-1234, "-12.34"}};
  for (const auto& [cent, text] : cents) EXPECT_EQ(RdmBase::CentToString(cent), text) << cent;
}

TEST(RdmBaseTest, NumbersTimeAndZone) {
  EXPECT_EQ(RdmBase::ParseFloat("10.5"), 10.5f);
  // Only a point separates decimals; a comma makes the whole text invalid instead of ending the
  // number at 10.
  EXPECT_EQ(RdmBase::ParseFloat("10,5"), std::nullopt);
  EXPECT_EQ(RdmBase::FloatToStirng(0.1f), "0.1");
  EXPECT_EQ(RdmBase::FloatToStirng(-1.0f), "-1");
  EXPECT_EQ(RdmBase::FloatToStirng(12.5f), "12.5");
  EXPECT_EQ(RdmBase::GetSystem(), "android");
  EXPECT_EQ(RdmBase::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");

  EXPECT_EQ(RdmBase::ToTimestamp(RdmBase::FromTimestamp(1797940800)), 1797940800);
  // Part seconds are cut off, not rounded: 1999 ms gives 1.
  EXPECT_EQ(RdmBase::ToTimestamp(RdmBase::FromTimestamp(0) + std::chrono::milliseconds(1999)), 1);

  // POSIX zone strings count the other way round: "CST-8" is eight hours ahead of UTC and gives
  // "+8". Only whole hours are kept, so 5:30 gives "+5".
  const std::pair<const char*, const char*> zones[] = {{"UTC0", "+0"}, {"CST-8", "+8"}, {"EST5", "-5"}, {"IST-5:30", "+5"}};
  for (const auto& [tz, text] : zones) {
    test::SetTimeZone(tz);
    EXPECT_EQ(RdmBase::GetTimeZone(), text) << tz;
  }
  test::SetTimeZone("UTC0");
}

TEST(RdmBaseTest, CipherFailuresAreLoggedWithoutTheKey) {
  const std::string key = "k3yForTests00001";
  engine::LogCapture capture;
  const std::optional<std::string> encrypted = RdmBase::AesEncryptorBase64("{\"a\":1}", key);
  ASSERT_TRUE(encrypted);
  EXPECT_EQ(RdmBase::AesDecryptorBase64(*encrypted, key), "{\"a\":1}");
  // This text is not valid Base64, and the key below has 5 bytes instead of 16. Both calls give no
  // value and log an error rather than throw.
  EXPECT_EQ(RdmBase::AesDecryptorBase64("%%%", key), std::nullopt);
  EXPECT_EQ(RdmBase::AesEncryptorBase64("x", "short"), std::nullopt);
  EXPECT_TRUE(capture.Contains("aes decryptor error"));
  EXPECT_TRUE(capture.Contains("aes encryptor error"));
  // Looks through every captured line, so a new log message that prints the key would fail here
  // too.
  for (const auto& line : capture.Messages()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

class RdmFileTest : public test::RdmStoreFixture {};

TEST_F(RdmFileTest, SaveAndLoadInTheDataFolder) {
  // Turned on first because the test reads the SDK's own log lines.
  RdmLogSwitch::SetEnabled(true);
  engine::LogCapture capture;
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), std::nullopt);  // no data folder yet
  EXPECT_TRUE(capture.Contains("rdm:read file with rdm_config.datcatch exception"));

  auto folder = engine::DataFolder::Open(Dir() / "data");
  ASSERT_TRUE(folder);
  // Hands out a pointer to the local folder object, so it must be reset before the test returns
  // and the object is gone.
  engine::DataFolder::SetShared(&folder.value());
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), std::nullopt);
  // The line break and the multi-byte character show that the text comes back byte for byte.
  RdmBase::SaveFile("rdm_config.dat", "{\"isSuccess\": false}\n\xe2\x82\xac");
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), "{\"isSuccess\": false}\n\xe2\x82\xac");
  // The shorter text must replace the whole file, with nothing left of the longer one.
  RdmBase::SaveFile("rdm_config.dat", "second");
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), "second");
  // A name that leads out of the data folder is refused with a log line, and no file appears
  // beside the folder.
  RdmBase::SaveFile("../outside.dat", "x");
  EXPECT_TRUE(capture.Contains("rdm:save file to ../outside.datcatch exception"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "outside.dat"));
  engine::DataFolder::SetShared(nullptr);
}

TEST(RdmSettingsTest, FileAndEnvironment) {
  std::string error;
  auto settings = RdmSettings::FromJson(R"({"baseUrl": "http://127.0.0.1:8087/", "aesKey": "0123456789abcdef"})", "S.json", &error);
  ASSERT_TRUE(settings) << error;
  // The slash at the end is removed, so a path that starts with one can be appended.
  EXPECT_EQ(settings->baseUrl, "http://127.0.0.1:8087");
  EXPECT_EQ(settings->Check(), "");
  // The text form of the settings must leave out the key, since it may end up in a log.
  EXPECT_EQ(settings->ToString().find("0123456789abcdef"), std::string::npos);

  const std::pair<const char*, const char*> bad[] = {
      {"[]", "S.json: expected a JSON object"},
      {R"({"aesKey": "0123456789abcdef"})", "S.json: baseUrl: expected a string"},
      {R"({"baseUrl": "http://x", "aesKey": 5})", "S.json: aesKey: expected a string"},
  };
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(RdmSettings::FromJson(text, "S.json", &error)) << text;
    EXPECT_EQ(error, message);
  }
  RdmSettings wrong{"ftp://x", "0123456789abcdef"};
  EXPECT_NE(wrong.Check().find("baseUrl"), std::string::npos);
  RdmSettings shortKey{"http://x", "abc"};
  // Check() returns an empty string for good settings and otherwise a message that names the
  // field.
  EXPECT_EQ(shortKey.Check(), "aesKey: expected 16 bytes (AES-128), found 3");

  setenv(RdmSettings::kBaseUrlVariable, "http://127.0.0.1:9999/", 1);
  setenv(RdmSettings::kAesKeyVariable, "fedcba9876543210", 1);
  settings->ApplyEnvironment();
  // The variables are removed before the checks, so they cannot reach later tests in the same
  // process.
  unsetenv(RdmSettings::kBaseUrlVariable);
  unsetenv(RdmSettings::kAesKeyVariable);
  // Values from the environment replace those from the file, and the address loses its last slash
  // here too.
  EXPECT_EQ(settings->baseUrl, "http://127.0.0.1:9999");
  EXPECT_EQ(settings->aesKey, "fedcba9876543210");
}

TEST(RdmSettingsTest, ShippedSettingsAreUsable) {
  std::ifstream file(std::string(TP_SOURCE_DIR) + "/content/StreamingAssets/RdmSettings.json");
  ASSERT_TRUE(file);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error;
  auto settings = RdmSettings::FromJson(text, "RdmSettings.json", &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->Check(), "");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // shipped address must point to the local machine.
  EXPECT_EQ(settings->baseUrl.rfind("http://127.0.0.1:", 0), 0u);
}

}  // namespace
}  // namespace RdmNS
