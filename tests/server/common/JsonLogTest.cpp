/*
 * Captures log output in memory and parses it back as JSON, checking the shape of a line and the
 * filter by level. The sink and the minimum level are static state shared by all tests in the
 * process, so setup installs a sink that appends to the fixture's vector, and teardown clears the
 * sink and sets the level to Info.
 */
#include "server/common/JsonLog.h"

#include <gtest/gtest.h>

#include <vector>

#include "server/common/TimeFormat.h"

namespace server {
namespace {

class JsonLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JsonLog::SetSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture and its vector are
    // destroyed.
    JsonLog::SetSink({});
    JsonLog::SetMinLevel(LogLevel::Info);
  }
  std::vector<std::string> lines;
};

TEST_F(JsonLogTest, WritesOneObjectPerLineWithOnlyTheFieldsGiven) {
  JsonLog::Info("batch stored", {{"records", 100}, {"route", "/x"}});
  JsonLog::Warn("no fields");
  JsonLog::Error("bad bytes", {{"detail", std::string("caf\xc3")}});  // cut UTF-8 must not throw
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);

  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first.size(), 4u);
  EXPECT_TRUE(ParseTimeToMicros(first["time"].get<std::string>()).has_value()) << first["time"];
  EXPECT_EQ(first["level"], "info");
  EXPECT_EQ(first["msg"], "batch stored");
  EXPECT_EQ(first["fields"], (nlohmann::json{{"records", 100}, {"route", "/x"}}));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["fields"], nlohmann::json::object());
  EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "error");
}

TEST_F(JsonLogTest, DropsLinesBelowTheMinimumLevel) {
  // Relies on the level in force at the start being above Debug. Of the three calls here, just the
  // middle one reaches the sink.
  JsonLog::Debug("hidden");
  JsonLog::SetMinLevel(LogLevel::Debug);
  JsonLog::Debug("shown");
  JsonLog::SetMinLevel(LogLevel::Error);
  JsonLog::Warn("hidden too");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["msg"], "shown");
}

}  // namespace
}  // namespace server
