#include "game/shell/LevelBandLimit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void LevelBandLimit::Register(engine::TypeBuilder<LevelBandLimit>&) {}

namespace {

// How far [lo, hi] must move to lie inside [min, max]; centred when it is wider.
float Shift(float lo, float hi, float min, float max) {
  if (hi - lo >= max - min) return (min + max) * 0.5f - (lo + hi) * 0.5f;
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0.0f;
}

}  // namespace

void LevelBandLimit::Clamp() {
  engine::RectTransform* rect = GetGameObject().GetRectTransform();
  engine::GameObject* parent = GetGameObject().Parent();
  engine::RectTransform* band = parent ? parent->GetRectTransform() : nullptr;
  if (!rect || !band) return;
  // The element's rectangle in the parent's local space: its own rect moved by its local position.
  const engine::Rect own = rect->GetRect();
  const engine::Rect limit = band->GetRect();
  const engine::Vector3 p = rect->LocalPosition();
  const float dx = Shift(p.x + own.x, p.x + own.XMax(), limit.x, limit.XMax());
  const float dy = Shift(p.y + own.y, p.y + own.YMax(), limit.y, limit.YMax());
  if (dx != 0.0f || dy != 0.0f) rect->SetLocalPosition({p.x + dx, p.y + dy, p.z});
}

}  // namespace game
