/*
 * Pins down the numeric conventions of the math types: scalar helpers, 2D vectors, affine
 * transforms and colour parsing. Angles are in degrees and grow counterclockwise. Degenerate
 * input, such as an empty range, a zero vector or a zero scale, has a defined result instead of
 * NaN or infinity.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
  // Lerp limits its factor to 1, giving 4, while LerpUnclamped runs on to 2 + 2 * 2 = 6.
  EXPECT_FLOAT_EQ(Lerp(2, 4, 2.0f), 4.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 2, 3), 0.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  // Repeat wraps -1 up to 2; PingPong climbs to 3 and comes back by 1.
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(PingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

TEST(Math, VectorsAndAngles) {
  for (float deg = -360; deg <= 360; deg += 15) {
    Vector2 v = Vector2::Rotate({1, 0}, deg);
    EXPECT_NEAR(v.x, std::cos(deg * kDeg2Rad), 1e-5f);
    EXPECT_NEAR(v.y, std::sin(deg * kDeg2Rad), 1e-5f);
    // Compared through DeltaAngle because the two may differ by a full turn: at -360 the measured
    // angle is about 0.
    EXPECT_NEAR(DeltaAngle(Vector2::SignedAngle({1, 0}, v), deg), 0, 1e-3f) << deg;
  }
  EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero());
  EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {10, 0}, 4), (Vector2{4, 0}));
}

TEST(Math, AffineInverseRoundTrips) {
  Affine2D m = Affine2D::TRS({3, -2}, 37, {2, 0.5f});
  Affine2D back = m.Inverse() * m;
  Vector2 p = back.TransformPoint({5, 7});
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.y, 7, 1e-4f);
  // A zero scale cannot be inverted; the result leaves points where they are.
  EXPECT_EQ(Affine2D::TRS({1, 1}, 0, {0, 0}).Inverse().TransformPoint({2, 3}), (Vector2{2, 3}));
}

TEST(Math, ColorParsing) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // Short forms double each digit, so the final 8 of "#0008" is 0x88 = 136.
  const Case cases[] = {
      {"#FF0000", Color(1, 0, 0, 1)},
      {"00ff0080", Color::FromRgba8(0, 255, 0, 128)},
      {"#fff", Color::White()},
      {"#0008", Color::FromRgba8(0, 0, 0, 136)},
      {"Yellow", Color::Yellow()},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Color::Parse(c.text), c.expected) << c.text;
  // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "#FF8000FF");
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace engine
