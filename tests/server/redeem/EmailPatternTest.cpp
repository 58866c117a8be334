// The service's e-mail check against the client's regular expression.

#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "server/redeem/EmailPattern.h"

namespace server::redeem {
namespace {

const std::regex& ClientPattern() {
  static const std::regex pattern(
      R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
  return pattern;
}

TEST(EmailPattern, Table) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"player@example.com", true},     {"a.b-c_d@mail.example.info", true}, {"x@host.c", false},
      {"x@host.abcde", false},          {"x@host.123", true},                {"x@host.1234", false},
      {"x@[1.2.3.4]", true},            {"x@[1.2.3.4", true},                {"x@1.2.3.4]", true},
      {"x@[1.2.3.abcd]", true},         {"x@[1234.2.3.4]", false},           {"x@[1.2.3]", false},
      {"x@example", false},             {"@example.com", false},             {"x@@example.com", false},
      {"x y@example.com", false},       {"x@exa_mple.com", false},           {"x@.com", false},
      {"x@a..com", false},              {"x@-.com", true},                   {"", false},
      {"x@example.com]]", false},       {"x@example.com\n", false},          {"pl+us@example.com", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesEmailPattern(c.text), c.ok) << c.text;
    EXPECT_EQ(std::regex_match(c.text, ClientPattern()), c.ok) << "table disagrees with the client: " << c.text;
  }
}

// Random short texts over the characters that matter agree with the regular expression.
TEST(EmailPattern, AgreesWithTheClientOnRandomTexts) {
  // The fixed seed gives the same texts on each run, so a mismatch can be reproduced.
  std::mt19937 random(1234);
  const std::string alphabet = "ab1.@-_[]9Z ";
  int matched = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    size_t length = random() % 14;
    for (size_t k = 0; k < length; ++k) text.push_back(alphabet[random() % alphabet.size()]);
    // Purely random texts seldom match, so about a third get a valid start and, independently, a
    // third get a valid ending.
    if (random() % 3 == 0) text = "ab@" + text;
    if (random() % 3 == 0) text += ".ab";
    bool expected = std::regex_match(text, ClientPattern());
    matched += expected;
    ASSERT_EQ(MatchesEmailPattern(text), expected) << "'" << text << "'";
  }
  EXPECT_GT(matched, 20);  // the sample reaches the accepting side too
}

TEST(EmailPattern, LongTextsAreAnsweredWithoutRecursion) {
  // Only the service's matcher runs here, since std::regex implementations may recurse per
  // character and exhaust the stack on such lengths.
  std::string local(60000, 'a');
  EXPECT_TRUE(MatchesEmailPattern(local + "@example.com"));
  EXPECT_FALSE(MatchesEmailPattern(local + "@example"));
  std::string labels;
  // Many short labels stress the repeated domain group, as the long local part does the first
  // group.
  for (int i = 0; i < 20000; ++i) labels += "a.";
  EXPECT_TRUE(MatchesEmailPattern("x@" + labels + "com"));
}

}  // namespace
}  // namespace server::redeem
