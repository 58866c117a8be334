#pragma once
// One gesture report of the gesture library: what happened, to which finger, where, and what
// was under it. Handed to global subscribers (GestureSystem) and carried by the per-object
// gesture components' events.
//
// Coordinates: `position` and `startPosition` are window pixels with y down, as the window
// reports them (pass them to the UI raycast or a camera's ScreenToWorld). The movement fields
// (`deltaPosition`, `swipeVector`) are window pixels with y UP, the way the player sees a
// movement: a drag towards the top of the screen has a positive y.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class RecordBuilder;

enum class GestureKind {
  TouchStart = 0,  // a finger went down
  TouchDown,       // every later frame while it stays down
  TouchUp,         // it lifted
  Tap,             // short and still (also raised for the second tap of a double tap)
  DoubleTap,       // a second tap within the double-tap window near the first
  LongTap,         // held still for the long-tap time (once, while still down; no Tap follows)
  DragStart,       // moved beyond the tap tolerance
  Drag,            // every frame after DragStart while down (movement may be zero)
  DragEnd,         // lifted after a drag
  Swipe,           // lifted after a fast, long enough drag: see swipeVector
  Pinch,           // the distance between two fingers changed: see deltaPinch
};
inline constexpr int kGestureKindCount = 11;

const char* GestureKindName(GestureKind kind);

enum class SwipeDirection { None = 0, Left, Right, Up, Down };

struct Gesture {
  GestureKind type = GestureKind::TouchStart;
  int fingerIndex = -1;  // 0 is the mouse or the first touch
  int touchCount = 0;    // fingers down when the report was made
  Vector2 position;      // window pixels, y down
  Vector2 startPosition;
  Vector2 deltaPosition;  // since this finger's previous report, y up
  float deltaTime = 0.0f;
  float actionTime = 0.0f;  // seconds since the finger went down
  Handle<GameObject> pickedObject;     // physics pick (scene objects with a collider)
  Handle<GameObject> pickedUIElement;  // topmost UI raycast target
  bool isOverGui = false;
  Vector2 swipeVector;  // Swipe: from the start to the end of the movement, y up
  float swipeLength = 0.0f;
  SwipeDirection swipe = SwipeDirection::None;
  float deltaPinch = 0.0f;  // Pinch: change of the finger spread in pixels, > 0 spreading

  GameObject* PickedObject() const { return pickedObject.Get(); }
  GameObject* PickedUIElement() const { return pickedUIElement.Get(); }

  // Fields for scene files and event arguments (InputComponents.cpp).
  static void Register(RecordBuilder<Gesture>& r);
};

}  // namespace engine
