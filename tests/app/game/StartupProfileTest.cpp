#include "app/game/StartupProfile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestDriver.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

TEST(StartupProfile, LineShowsBothFiguresOrAQuestionMark) {
  EXPECT_EQ(StartupLine(412.34, 84.25), "startup: first frame 412.3 ms, resident 84.2 MiB");
  EXPECT_EQ(StartupLine(std::nullopt, 1.0), "startup: first frame ? ms, resident 1.0 MiB");
  EXPECT_EQ(StartupLine(2.0, std::nullopt), "startup: first frame 2.0 ms, resident ? MiB");
}

TEST(StartupProfile, FiguresComeFromThisProcess) {
  const auto first = MillisecondsSinceProcessStart();
  ASSERT_TRUE(first.has_value());
  EXPECT_GE(*first, 0.0);
  // The process started before this test; a run of the suite is far below a day.
  EXPECT_LT(*first, 24 * 3600 * 1e3);
  const auto before = ResidentMiB();
  ASSERT_TRUE(before.has_value());
  EXPECT_GT(*before, 0.0);
  // 64 MiB touched page by page shows in the resident figure. The writes go through a volatile
  // pointer: an optimiser may drop a block that is never read, and its pages with it.
  std::vector<char> block(64u << 20);
  volatile char* pages = block.data();
  for (size_t i = 0; i < block.size(); i += 4096) pages[i] = 1;
  const auto after = ResidentMiB();
  ASSERT_TRUE(after.has_value());
  EXPECT_GT(*after, *before + 48.0);
  EXPECT_EQ(pages[block.size() / 2 / 4096 * 4096], 1);
}

TEST(StartupProfile, StopsOnceAfterTheFirstPresent) {
  engine::TestDriver d;
  engine::RenderOptions options;
  options.headless = true;
  auto& renderer = d.engine.AddSubsystem<engine::Renderer>(d.engine, options);
  ASSERT_TRUE(renderer.IsOpen()) << renderer.Error();
  int stops = 0;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ProfileStartup(renderer, [&] { ++stops; }));
  EXPECT_EQ(stops, 0);
  d.StepFrames(3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(out.rfind("startup: first frame ", 0), 0u) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;  // one line, printed once
}

}  // namespace
}  // namespace app
