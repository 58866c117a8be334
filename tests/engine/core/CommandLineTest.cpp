/*
 * Checks a parser for `--name` switches and valued options. Make declares one switch and two
 * options, and each test parses argument lists against a new copy, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/core/CommandLine.h"

namespace engine {
namespace {

CommandLine Make() {
  CommandLine cli("game");
  // Only dt has a default, so GetDouble("dt") gives 0.5 when the argument is absent, while
  // Has("dt") stays false.
  cli.AddFlag("headless", "no window").AddOption("frames", "N", "frames").AddOption("dt", "S", "dt", "0.5");
  return cli;
}

TEST(CommandLine, ParsesSwitchesOptionsAndDefaults) {
  CommandLine cli = Make();
  ASSERT_TRUE(cli.Parse({"--headless", "--frames", "120"}));
  EXPECT_TRUE(cli.Has("headless"));
  EXPECT_EQ(cli.GetInt("frames"), 120);
  EXPECT_FALSE(cli.Has("dt"));
  EXPECT_EQ(cli.GetDouble("dt"), 0.5);
  // A second Parse starts afresh: headless, set by the first call, must read as absent afterwards.
  ASSERT_TRUE(cli.Parse({"--frames=7", "--dt=0.25"}));
  EXPECT_FALSE(cli.Has("headless"));
  EXPECT_EQ(cli.GetInt("frames"), 7);
  EXPECT_EQ(cli.GetDouble("dt"), 0.25);
}

TEST(CommandLine, RejectsBadInput) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown flag --bogus"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--frames", "1", "--frames", "2"}, "--frames given twice"},
  };
  for (const Case& c : cases) {
    CommandLine cli = Make();
    EXPECT_FALSE(cli.Parse(c.args));
    EXPECT_EQ(cli.Error(), c.error);
  }
  CommandLine cli = Make();
  ASSERT_TRUE(cli.Parse({"--frames", "12x"}));
  // Parse accepts any text as a value. The number is checked only when it is read, so GetInt
  // returns nullopt and sets Error.
  EXPECT_EQ(cli.GetInt("frames"), std::nullopt);
  EXPECT_EQ(cli.Error(), "--frames expects a whole number, got \"12x\"");
}

}  // namespace
}  // namespace engine
