/*
 * Small stateless helpers that look up a component of a UI object and read or switch a property on
 * it. A missing object or component makes the setters do nothing and the getters return null, zero
 * or false. The two geometry tests take references instead and need existing rectangles.
 */
#include "game/levels/ScreenSpace.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/QuickComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game::screen {

// Half sizes are added per axis: widths 100 and 60 with offset 10 allow positions up to 70 apart
// in x. A negative offset widens the reach. Positions are compared as they stand, so both
// rectangles need the same anchor frame.
bool CalculateIsCrossing(const engine::RectTransform& a, const engine::RectTransform& b, float offset) {
  const engine::Vector2 pa = a.anchoredPosition, pb = b.anchoredPosition;
  const engine::Vector2 sa = a.sizeDelta, sb = b.sizeDelta;
  return std::fabs(pa.x - pb.x) <= sa.x / 2.0f + sb.x / 2.0f - offset &&
         std::fabs(pa.y - pb.y) <= sa.y / 2.0f + sb.y / 2.0f - offset;
}

bool IsInArea(const engine::RectTransform& center, const engine::RectTransform& other, float radis) {
  return engine::Vector2::Distance(center.anchoredPosition, other.anchoredPosition) <= radis;
}

engine::RectTransform* Rect(const engine::Handle<engine::GameObject>& object) {
  engine::GameObject* go = object.Get();
  return go ? go->GetRectTransform() : nullptr;
}

// A missing rectangle reads the same as one at the origin.
engine::Vector2 AnchoredOf(const engine::GameObject* object) {
  const engine::RectTransform* rect = object ? object->GetRectTransform() : nullptr;
  return rect ? rect->anchoredPosition : engine::Vector2{};
}

void SetAnchored(engine::GameObject* object, engine::Vector2 at) {
  if (engine::RectTransform* rect = object ? object->GetRectTransform() : nullptr)
    rect->anchoredPosition = at;
}

void SetTouchTarget(engine::GameObject* object, bool on) {
  if (auto* g = object ? object->GetComponent<engine::Graphic>() : nullptr) g->raycastTarget = on;
}

bool TouchTarget(const engine::GameObject* object) {
  const auto* g = object ? object->GetComponent<engine::Graphic>() : nullptr;
  return g && g->raycastTarget;
}

void SetDragComponent(engine::GameObject* object, bool on) {
  if (!object) return;
  if (auto* drag = object->GetComponent<engine::QuickDrag>()) drag->SetEnabled(on);
  if (auto* touch = object->GetComponent<engine::QuickTouch>()) touch->SetEnabled(on);
}

// Looks at the drag component alone, so an object with only a QuickTouch reports false even after
// being switched on.
bool DragComponent(const engine::GameObject* object) {
  const auto* drag = object ? object->GetComponent<engine::QuickDrag>() : nullptr;
  return drag && drag->Enabled();
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) b->interactable = on;
}

void SetButtonEnabled(const engine::Handle<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) b->SetEnabled(on);
}

}  // namespace game::screen
