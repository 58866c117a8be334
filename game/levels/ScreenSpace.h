#pragma once
// Helpers of the screen-space levels: the rectangle crossing test, the radius test and the
// switches those levels flip on UI objects (touch targets, buttons, drag components).

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game::screen {

// True when the two rectangles overlap by at least `offset` on both axes: |pA.x - pB.x| <=
// wA/2 + wB/2 - offset and the same for y, both bounds inclusive (anchored positions and sizes).
bool CalculateIsCrossing(const engine::RectTransform& a, const engine::RectTransform& b, float offset);
// True when the anchored positions lie at most `radis` apart.
bool IsInArea(const engine::RectTransform& center, const engine::RectTransform& other, float radis);

engine::RectTransform* Rect(const engine::Handle<engine::GameObject>& object);
engine::Vector2 AnchoredOf(const engine::GameObject* object);
void SetAnchored(engine::GameObject* object, engine::Vector2 at);
// The object's graphic takes part in the UI raycast (its touch target).
void SetTouchTarget(engine::GameObject* object, bool on);
bool TouchTarget(const engine::GameObject* object);
// The per-object drag / touch component of the gesture library on the object.
void SetDragComponent(engine::GameObject* object, bool on);
bool DragComponent(const engine::GameObject* object);
void SetInteractable(const engine::Handle<engine::Button>& button, bool on);
// Switches the Button component itself (a switched-off button takes no clicks).
void SetButtonEnabled(const engine::Handle<engine::Button>& button, bool on);

}  // namespace game::screen
