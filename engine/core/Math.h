#pragma once
// Small value types shared by every layer: 2D/3D vectors, RGBA colours, rectangles, a 2D affine
// matrix, and the scalar helpers that go with them. All angles are in degrees unless a name
// says radians. Plain aggregates: safe to copy, compare and put in containers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// ---------------------------------------------------------------------------------------------
// Scalars
// ---------------------------------------------------------------------------------------------
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where `v` lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline bool Approximately(float a, float b, float epsilon = 1e-5f) {
  return std::fabs(a - b) <= epsilon * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
  float d = Repeat(to - from, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// ---------------------------------------------------------------------------------------------
// Vector2
// ---------------------------------------------------------------------------------------------
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // A zero vector stays zero.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-12f ? Vector2{x / m, y / m} : Vector2{};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // z of the 3D cross product: positive when b is counter-clockwise from a.
  static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {engine::LerpUnclamped(a.x, b.x, t), engine::LerpUnclamped(a.y, b.y, t)};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
  // Signed angle in degrees from a to b (counter-clockwise positive).
  static float SignedAngle(Vector2 a, Vector2 b);
  static Vector2 Rotate(Vector2 v, float degrees);
  static bool Approximately(Vector2 a, Vector2 b, float epsilon = 1e-4f);
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// ---------------------------------------------------------------------------------------------
// Vector3 (z orders sprites and carries depth; the engine's maths is otherwise 2D)
// ---------------------------------------------------------------------------------------------
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}  // NOLINT: implicit on purpose

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }

  constexpr Vector2 XY() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-12f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {engine::LerpUnclamped(a.x, b.x, t), engine::LerpUnclamped(a.y, b.y, t),
            engine::LerpUnclamped(a.z, b.z, t)};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
  static bool Approximately(Vector3 a, Vector3 b, float epsilon = 1e-4f);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// ---------------------------------------------------------------------------------------------
// Color: linear RGBA floats, 0..1 per channel (values outside are kept; Clamped() clamps)
// ---------------------------------------------------------------------------------------------
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  static constexpr Color FromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the '#' optional) and a few names
  // ("white", "black", "red", "green", "blue", "yellow", "grey"/"gray", "clear"); nullopt otherwise.
  static std::optional<Color> Parse(std::string_view text);
  // "#RRGGBBAA", channels clamped and rounded.
  std::string ToHex() const;
  void ToRgba8(uint8_t& r8, uint8_t& g8, uint8_t& b8, uint8_t& a8) const;

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color Clamped() const { return {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)}; }

  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {engine::LerpUnclamped(x.r, y.r, t), engine::LerpUnclamped(x.g, y.g, t),
            engine::LerpUnclamped(x.b, y.b, t), engine::LerpUnclamped(x.a, y.a, t)};
  }
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }
};

// ---------------------------------------------------------------------------------------------
// Rect: x, y is the minimum corner (y grows up in world and UI space)
// ---------------------------------------------------------------------------------------------
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  // Edges inclusive at the minimum, exclusive at the maximum.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  // The point at normalised coordinates (0,0 = min corner, 1,1 = max corner).
  constexpr Vector2 PointAt(Vector2 normalized) const {
    return {x + width * normalized.x, y + height * normalized.y};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Affine2D: a 2x3 matrix  | a c tx |  mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty)
//                         | b d ty |
// ---------------------------------------------------------------------------------------------
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static constexpr Affine2D Identity() { return {}; }
  // Translation * Rotation(degrees) * Scale, the order a Transform applies them in.
  static Affine2D TRS(Vector2 translation, float degrees, Vector2 scale);

  constexpr Vector2 TransformPoint(Vector2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  constexpr Vector2 TransformVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float Determinant() const { return a * d - b * c; }
  // The identity when the matrix is singular (a zero scale somewhere up the chain).
  Affine2D Inverse() const;
  // (*this * o) applies o first.
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

}  // namespace engine
