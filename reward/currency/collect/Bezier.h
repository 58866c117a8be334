#pragma once
// The quadratic curve the reward coins follow: (1 - t)^2 start + 2t(1 - t) middle + t^2 end.

#include "engine/core/Math.h"

namespace reward {

inline engine::Vector3 QuadraticBezier(float t, engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end) {
  const float u = 1.0f - t;
  return start * (u * u) + middle * (2.0f * t * u) + end * (t * t);
}

}  // namespace reward
