#pragma once
// Turns the frame's pointer events into UI events on the topmost raycast target: enter, exit,
// down, up, click, begin-drag, drag, end-drag and scroll, bubbling up to the nearest handler
// (EventHandlers.h), and keeps the currently selected UI object.
//
// Press and release on the same click handler, without a drag, is a click. Once a pointer
// moves pixelDragThreshold window pixels from where it went down, the drag handler chosen at
// the press gets begin-drag and then drag on every move, end-drag on release, and the press
// no longer makes a click.
//
// The UI raycast (RaycastAll, Raycast, IsPointerOverUI) is a query any code may call, e.g. a
// gesture recogniser deciding whether a touch belongs to the UI: a screen point in window
// pixels (y down) -> the UI graphics under it, topmost first. A graphic counts when it is
// enabled, active, raycastTarget is on, no CanvasGroup above has blocksRaycasts off, and the
// point is inside every RectMask above it and the shape of every ImageMask above it.
//
// Runs in the InputEvents phase; one per Engine (Install creates it).

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Subsystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  // The engine's event system, created (and hooked into the frame) when missing.
  static EventSystem& Install(Engine& engine);
  // Null when none was installed.
  static EventSystem* Of(Engine& engine);

  int pixelDragThreshold = 10;
  // Two clicks on one object within this many real seconds count up clickCount.
  double doubleClickTime = 0.3;

  // Raycast query.
  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  std::optional<RaycastResult> Raycast(Vector2 screen) const;
  bool IsPointerOverUI(Vector2 screen) const { return Raycast(screen).has_value(); }
  // Whether the pointer's last known position is over UI (false for an unknown pointer).
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // Null for a pointer that is not down or known.
  const PointerEventData* Pointer(int pointerId) const;

  GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
  // Deselects the current object (OnDeselect) and selects `object` (OnSelect); null clears.
  void SetSelectedGameObject(GameObject* object);

  // One event; the frame hook feeds FrameInput() through this. Tests may call it directly.
  void Process(const InputEvent& event);

 private:
  PointerEventData& PointerFor(int id);
  void UpdateHover(PointerEventData& p, GameObject* hit);
  void HandleDown(PointerEventData& p);
  void HandleMove(PointerEventData& p);
  void HandleUp(PointerEventData& p);

  Engine& _engine;
  uint64_t _hook = 0;
  std::map<int, PointerEventData> _pointers;
  Handle<GameObject> _selected;
};

}  // namespace engine
