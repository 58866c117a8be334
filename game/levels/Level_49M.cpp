/*
 * Scrolls a list of objects downwards by frame time and polls the accelerometer until the level is
 * passed, in two separate steps that share the `_isFall` flag. Both the sensor test and Rest clear
 * that flag, and no method here sets it again, so stopped objects stay stopped.
 */
#include "game/levels/Level_49M.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceSensors.h"

namespace game {

void Level_49M::Update() {
  if (!_isFall) return;
  const float drop = kFallSpeed * GetTime().DeltaTime();
  const size_t n = std::min<size_t>(kFallingThings, allThings.size());
  for (size_t i = 0; i < n; ++i) {
    engine::RectTransform* thing = allThings[i].Get();
    if (!thing) continue;
    thing->anchoredPosition.y -= drop;
    // Adding the wrap keeps the overshoot, so the gaps between objects survive: -503 becomes 377,
    // not a fixed top.
    if (thing->anchoredPosition.y < kBottom) thing->anchoredPosition.y += kWrap;
  }
}

void Level_49M::LateUpdate() {
  if (passed) return;
  const engine::Vector3 a = engine::DeviceSensors::Of(GetEngine()).Acceleration();
  if (a.z < -0.6f && std::fabs(a.x) < 0.3f && std::fabs(a.y) < 0.3f) {
    _isFall = false;
    ShowOk();
  }
}

void Level_49M::Rest() {
  MovingFigureLevel::Rest();
  _isFall = false;
}

void Level_49M::Register(engine::TypeBuilder<Level_49M>& t) {
  RegisterFrame(t);
  t.Check([](const Level_49M& c, const engine::TypeInfo::Reporter& out) {
    if (c.allThings.size() < kFallingThings) out("allThings", "must list the 11 falling objects");
  });
}

}  // namespace game
