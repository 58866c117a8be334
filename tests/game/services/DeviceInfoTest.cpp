/*
 * Checks the device type derived from a width and height against a table of sizes, then that
 * CurrentDevice classifies the size set on the engine's display.
 */
#include "game/shell/services/DeviceInfo.h"

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/render/Display.h"

namespace game {
namespace {

using Type = DeviceInfo::DeviceType;

TEST(DeviceInfo, ScreensAreClassifiedByHeightOverWidthInOpenIntervals) {
  struct Case {
    float w, h;
    Type type;
  };
  // The ratio is height over width and must lie strictly inside a band: 2340 / 1080 = 2.17 falls
  // between 2.1 and 2.2 and gives iPhoneX, while exactly 2.1 or 2.2 belongs to no band and gives
  // Normal. A zero width also gives Normal.
  const Case cases[] = {
      {1080, 1920, Type::Normal},         // 1.78
      {1080, 2340, Type::iPhoneX},        // 2.17
      {1536, 2048, Type::iPad},           // 1.33
      {1080, 2160, Type::AndroidNarrow},  // 2.0
      {1080, 2520, Type::SuperNarrow},    // 2.33
      {1000, 1800, Type::Normal},         // exactly 1.8
      {1000, 2100, Type::Normal},         // exactly 2.1
      {1000, 2200, Type::Normal},         // exactly 2.2
      {1000, 1300, Type::Normal},         // exactly 1.3
      {1000, 1500, Type::Normal},         // between the bands
      {1920, 1080, Type::Normal},         // landscape
      {0, 1920, Type::Normal},            // no size yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceInfo::Classify(c.w, c.h), c.type) << c.w << " x " << c.h << " gave "
                                                      << DeviceTypeName(DeviceInfo::Classify(c.w, c.h));

  engine::TestDriver d;
  engine::Display::Of(d.engine).SetSize({1080, 2340});
  EXPECT_EQ(DeviceInfo::CurrentDevice(d.engine), Type::iPhoneX);
  EXPECT_TRUE(DeviceInfo::IsEditor());  // tests run on the desktop build
}

}  // namespace
}  // namespace game
