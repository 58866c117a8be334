/*
 * Turns pointer and selection events into flags, derives one state from them, and writes that
 * state's colour to the target graphic. Handlers call ApplyTint at once; the header's LateUpdate
 * calls it again, so a change to interactable or to a CanvasGroup shows without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Climbs from the object to the root. Disabled groups are skipped, and ignoreParentGroups ends the
// climb only after all groups on that same object have been checked.
bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* go = &object; go; go = go->Parent()) {
    bool stop = false;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

bool Selectable::IsInteractable() const {
  return interactable && GroupsAllowInteraction(GetGameObject());
}

// The order of the tests is the priority: a pressed widget that is also hovered reports Pressed.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pressed) return SelectionState::Pressed;
  if (_hovered) return SelectionState::Highlighted;
  if (_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (targetGraphic.IsNull()) targetGraphic = Handle<Graphic>(GetGameObject().GetComponent<Graphic>());
}

// Hover and press are dropped so they do not reappear on enabling; _selected is kept.
void Selectable::OnDisable() {
  _hovered = _pressed = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (CurrentState()) {
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
    default:
      break;
  }
  g->stateTint = c * colors.colorMultiplier;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _hovered = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  _hovered = false;
  ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyTint();
}
// Unlike the press, the release is taken even when not interactable, so _pressed cannot stick.
void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyTint();
}
void Selectable::OnSelect() {
  _selected = true;
  ApplyTint();
}
void Selectable::OnDeselect() {
  _selected = false;
  ApplyTint();
}

}  // namespace engine
