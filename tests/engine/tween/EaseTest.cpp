// The eases at known points and their end points.

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Checks EaseValue against a table of known points within 1e-5, then checks the ends of the whole
// range of eases.
struct EasePoint {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  // Values can be worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutSine at 1/3
  // is the sine of 30 degrees, 0.5.
  const EasePoint points[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past 1 on the way
      {Ease::InBack, 0.5f, -0.0876975f},                                      // pulls back below 0 first
      {Ease::OutBack, 0.8f, 1.0464506f},  {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
  };
  for (const auto& p : points)
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << "ease " << int(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a new ease is covered only if it lies between Linear and
  // InOutBounce.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(Ease(e), 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(Ease(e), 1.0f), 1.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(Ease(e), 0.999f), 1.0f, 0.05f) << e;  // continuous into the end
  }
}

}  // namespace
}  // namespace engine
