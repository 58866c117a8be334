/*
 * Checks the logger through an in-memory capture and through a file, then the masking of personal
 * values in JSON text. Level, stderr output and log file are set by static calls on Log, so they
 * reach beyond one test. For that reason the first test ends with the level back at Debug, and the
 * second detaches its file before reading it.
 */
#include "engine/core/Log.h"
#include "engine/core/LogMask.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {

TEST(Log, CaptureSeesLinesAboveMinLevelOnly) {
  Log::SetStderrEnabled(false);
  LogCapture capture;
  Log::SetMinLevel(LogLevel::Info);
  Log::Debug("hidden");
  Log::Info("shown info");
  Log::Error("shown error");
  Log::SetMinLevel(LogLevel::Debug);
  auto records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].message, "shown info");
  EXPECT_EQ(records[1].level, LogLevel::Error);
  EXPECT_FALSE(capture.Contains("hidden"));
}

TEST(Log, FileReceivesLinesAndConcurrentWritersLoseNothing) {
  Log::SetStderrEnabled(false);
  // The process id keeps parallel runs apart, and removing a leftover file first keeps old lines
  // out of the count.
  auto path = std::filesystem::temp_directory_path() / ("tp_log_" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(path);
  ASSERT_TRUE(Log::SetFile(path));
  LogCapture capture;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 250; ++i) Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& w : writers) w.join();
  Log::SetFile({});
  // Four writers times 250 lines gives 1000, in the capture and in the file alike.
  EXPECT_EQ(capture.Count("worker "), 1000u);
  std::ifstream in(path);
  std::string line;
  size_t lines = 0;
  while (std::getline(in, line)) {
    // rfind from position 0 can match only at the start, so this is a prefix test; a line broken
    // up by another thread would fail it.
    EXPECT_EQ(line.rfind("[info] worker ", 0), 0u) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 1000u);
  std::filesystem::remove(path);
}

TEST(LogMask, PersonalValuesAreMaskedAtAnyDepthAndTheRestStays) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"gameId":"g","deviceId":"device-1","cashInfo":{"paypalAccount":"pp@example.com","email":"é@x.io","amount":1.5}})",
       R"({"gameId":"g","deviceId":"de***","cashInfo":{"paypalAccount":"pp***","email":"é@***","amount":1.5}})"},
      // Analytics records: a list of flat records whose "value" is JSON text of its own.
      {R"({"__logs__":[{"ev":"attr_on","value":"{\"attr_id\":\"abcdef\",\"network\":\"n\"}","idfa":"0000-1111"}]})",
       R"({"__logs__":[{"ev":"attr_on","value":"{\"attr_id\":\"ab***\",\"network\":\"n\"}","idfa":"00***"}]})"},
      {R"({"deviceId":"abc","idfa":""})", R"({"deviceId":"***","idfa":""})"},
      {"not json, player@example.com", "(28 bytes, not shown)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskPersonalJson(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine
