#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::BeginFrame(double dt) {
  if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;  // negative or NaN counts as a zero frame
  ++_frameCount;
  _unscaledDeltaTime = static_cast<float>(dt);
  _realtime += dt;
  const double scaled = std::min(dt, double(_maximumDeltaTime)) * _timeScale;
  _deltaTime = static_cast<float>(scaled);
  _time += scaled;
  _fixedAccumulator += scaled;
}

}  // namespace engine
