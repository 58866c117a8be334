#pragma once
// What the event system knows about one pointer (the mouse is finger 0, touches their own
// ids) and what it hands to the handlers. Handlers may read it during the call only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// One hit of a UI raycast. `gameObject` is the graphic's object.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  Vector2 screenPosition;
  int depth = 0;  // index in draw order: higher is nearer the viewer
  bool IsValid() const { return gameObject.IsAlive(); }
};

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;  // window pixels, y down
  Vector2 delta;     // since the previous event of this pointer
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;     // the object under the pointer
  Handle<GameObject> pointerPress;     // the handler that took the press (down or click)
  Handle<GameObject> rawPointerPress;  // the object hit on press
  Handle<GameObject> pointerDrag;      // the drag handler chosen on press
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // an InitializePotentialDrag handler may turn it off
  int clickCount = 0;
  double clickTime = 0.0;          // real time of the last click
  Handle<GameObject> lastClicked;  // the click handler of that click
};

}  // namespace engine
