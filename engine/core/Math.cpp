/*
 * Implements the vector, colour and matrix operations that the header only declares. Angles arrive
 * in degrees and become radians just before the trigonometric calls. Hex colour text passes
 * through 8-bit channels in both directions, so ToHex followed by Parse loses anything finer than
 * 1/255. Matrices are stored by columns, (a, b), (c, d) and (tx, ty), which TRS fills and Inverse
 * reverses.
 */
#include "engine/core/Math.h"

#include <cctype>
#include <cstdio>

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 delta = target - current;
  float distance = delta.Magnitude();
  // Returning target itself makes arrival exact and prevents overshoot. The zero test matters when
  // maxDistance is negative, where it prevents a division by zero.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Vector2::SignedAngle(Vector2 a, Vector2 b) {
  // Neither input needs normalising, since atan2 uses only the ratio and signs: (1, 0) to (0, 1)
  // gives atan2(1, 0), or 90 degrees.
  return std::atan2(Cross(a, b), Dot(a, b)) * kRad2Deg;
}

Vector2 Vector2::Rotate(Vector2 v, float degrees) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Vector2::Approximately(Vector2 a, Vector2 b, float epsilon) {
  return (a - b).SqrMagnitude() <= epsilon * epsilon;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = delta.Magnitude();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float epsilon) {
  return (a - b).SqrMagnitude() <= epsilon * epsilon;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  std::string lower;
  // The cast is needed because tolower is undefined for negative char values.
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {{"white", White()}, {"black", Black()}, {"red", Red()},
                                 {"green", Green()}, {"blue", Blue()},   {"yellow", Yellow()},
                                 {"grey", Gray()},   {"gray", Gray()},   {"clear", Clear()}};
  for (const auto& n : kNames)
    if (lower == n.name) return n.color;

  std::string_view hex = text;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  int digits[8];
  // Checking the length first keeps the loop below within digits[8].
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  for (size_t i = 0; i < hex.size(); ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  uint8_t ch[4] = {0, 0, 0, 255};
  if (hex.size() <= 4) {
    // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88. Without a fourth digit,
    // alpha stays 255.
    for (size_t i = 0; i < hex.size(); ++i) ch[i] = uint8_t(digits[i] * 17);
  } else {
    for (size_t i = 0; i < hex.size() / 2; ++i) ch[i] = uint8_t(digits[2 * i] * 16 + digits[2 * i + 1]);
  }
  return FromRgba8(ch[0], ch[1], ch[2], ch[3]);
}

void Color::ToRgba8(uint8_t& r8, uint8_t& g8, uint8_t& b8, uint8_t& a8) const {
  // Clamping first keeps the rounded value within a byte; 0.5 gives 127.5, which rounds to 128.
  auto to8 = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
  r8 = to8(r);
  g8 = to8(g);
  b8 = to8(b);
  a8 = to8(a);
}

std::string Color::ToHex() const {
  uint8_t c[4];
  ToRgba8(c[0], c[1], c[2], c[3]);
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c[0], c[1], c[2], c[3]);
  return buf;
}

Affine2D Affine2D::TRS(Vector2 translation, float degrees, Vector2 scale) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, translation.x, translation.y};
}

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-20f) return Identity();
  float inv = 1.0f / det;
  Affine2D m;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // The translation uses the inverted a to d, so these two lines must follow them.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

}  // namespace engine
