/*
 * Turns gesture reports into per-object events for touching, tapping, dragging, swiping and
 * pinching. Each component names the kinds it wants, and its OnGesture filters the reports by
 * place, finger or direction before raising events. Touch and drag keep state between reports,
 * namely the fingers on the object and the owning finger with its grab offset, while the others
 * judge each report alone. That state is updated before the matching events go out, so listeners
 * already see the new value.
 */
#include "engine/input/QuickComponents.h"

#include "engine/core/Transform.h"
#include "engine/input/ScreenMapping.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// [SECTION] QuickTouch

std::vector<GestureKind> QuickTouch::ListenedGestures() const {
  return {GestureKind::TouchStart, GestureKind::TouchDown, GestureKind::TouchUp};
}

void QuickTouch::OnGesture(const Gesture& g) {
  const bool over = IsOverMe(g);
  // Whether the finger was on the object at its previous report; comparing this with `over` is
  // what tells enter from exit.
  const bool was = _over.count(g.fingerIndex) != 0;
  switch (g.type) {
    case GestureKind::TouchStart:
      if (!over) return;
      _over.insert(g.fingerIndex);
      onTouchStart.Invoke(g);
      onTouchEnter.Invoke(g);
      onTouchOver.Invoke(g);
      return;
    case GestureKind::TouchDown:
      if (over) {
        // A finger pressed elsewhere that slides on gets enter and over, but no onTouchStart.
        if (!was) {
          _over.insert(g.fingerIndex);
          onTouchEnter.Invoke(g);
        }
        onTouchOver.Invoke(g);
      } else if (was) {
        _over.erase(g.fingerIndex);
        onTouchExit.Invoke(g);
      }
      return;
    case GestureKind::TouchUp:
      // Decided by the recorded set, not by `over`: a finger that was never on the object, or had
      // already slid off, raises nothing here. Up comes before exit, and FingersOver() no longer
      // counts the finger in either.
      if (!was) return;
      _over.erase(g.fingerIndex);
      onTouchUp.Invoke(g);
      onTouchExit.Invoke(g);
      return;
    default:
      return;
  }
}

void QuickTouch::OnDisable() {
  // Forgets the fingers without raising exit. One that is still down after re-enabling enters
  // again at its next TouchDown over the object.
  _over.clear();
  QuickBase::OnDisable();
}

// [SECTION] QuickTap, QuickLongTap

std::vector<GestureKind> QuickTap::ListenedGestures() const {
  return {GestureKind::Tap, GestureKind::DoubleTap};
}

void QuickTap::OnGesture(const Gesture& g) {
  // Both kinds are subscribed and the choice is made per report, so changing actionTriggering
  // takes effect without re-enabling the component.
  const GestureKind wanted = actionTriggering == TapAction::Double ? GestureKind::DoubleTap : GestureKind::Tap;
  if (g.type == wanted && IsOverMe(g)) onTap.Invoke(g);
}

void QuickLongTap::OnGesture(const Gesture& g) {
  if (IsOverMe(g)) onLongTap.Invoke(g);
}

// [SECTION] QuickDrag

std::vector<GestureKind> QuickDrag::ListenedGestures() const {
  return {GestureKind::DragStart, GestureKind::Drag, GestureKind::DragEnd};
}

void QuickDrag::OnGesture(const Gesture& g) {
  Transform& t = GetTransform();
  switch (g.type) {
    case GestureKind::DragStart: {
      if (fingerIndex >= 0) return;  // owned by another finger: a second finger is ignored
      // The drag counts from where it began (the tap tolerance lies behind it).
      if (!IsOverMe(AtStart(g))) return;
      fingerIndex = g.fingerIndex;
      // Distance from the finger's starting point to the object's position, kept for the whole
      // drag. With the object at (5, 2) and the finger down at world (4, 2) it is (1, 0); when the
      // finger reaches (6, 3) the target is (7, 3), so the object does not jump to centre itself
      // on the finger.
      _grabOffset = t.Position().XY() - ScreenToWorldFor(GetGameObject(), g.startPosition);
      // The finger has already travelled past the tap tolerance, so the object catches up with it
      // in this first report.
      if (moveObject) {
        const Vector3 p = t.Position();
        const Vector2 target = TouchToWorldPoint(g) + _grabOffset;
        t.SetPosition(RestrictAxes(p, {target, p.z}));
      }
      onDragStart.Invoke(g);
      return;
    }
    case GestureKind::Drag: {
      if (!OwnsFinger(g)) return;
      if (moveObject) {
        const Vector3 p = t.Position();
        const Vector2 target = TouchToWorldPoint(g) + _grabOffset;
        // Axes outside axesAction keep the position read just above, and z is never changed
        // because the target carries the current z.
        t.SetPosition(RestrictAxes(p, {target, p.z}));
      }
      onDrag.Invoke(g);
      return;
    }
    case GestureKind::DragEnd:
      if (!OwnsFinger(g)) return;
      // Released before the event, so IsDragging() is already false in onDragEnd listeners and one
      // of them may see a new drag start.
      fingerIndex = -1;
      onDragEnd.Invoke(g);
      return;
    default:
      return;
  }
}

void QuickDrag::OnDisable() {
  // Lets go of the finger without raising onDragEnd. Later reports from that finger are ignored
  // after re-enabling until a new DragStart claims it.
  fingerIndex = -1;
  QuickBase::OnDisable();
}

// [SECTION] QuickSwipe, QuickPinch

void QuickSwipe::OnGesture(const Gesture& g) {
  if (onlyOverMe) {
    // The swipe is tested where it began, since by the time it is reported the finger may have
    // left the object.
    if (!IsOverMe(AtStart(g))) return;
  }
  // Stays false for a filter value outside the enum, so such a filter lets nothing through.
  bool pass = false;
  switch (swipeDirection) {
    case SwipeFilter::Any: pass = true; break;
    case SwipeFilter::Left: pass = g.swipe == SwipeDirection::Left; break;
    case SwipeFilter::Right: pass = g.swipe == SwipeDirection::Right; break;
    case SwipeFilter::Up: pass = g.swipe == SwipeDirection::Up; break;
    case SwipeFilter::Down: pass = g.swipe == SwipeDirection::Down; break;
    case SwipeFilter::Horizontal:
      pass = g.swipe == SwipeDirection::Left || g.swipe == SwipeDirection::Right;
      break;
    case SwipeFilter::Vertical: pass = g.swipe == SwipeDirection::Up || g.swipe == SwipeDirection::Down; break;
  }
  if (pass) onSwipe.Invoke(g);
}

void QuickPinch::OnGesture(const Gesture& g) {
  // Tests the report's own point, not where the pinch started. A report with deltaPinch of exactly
  // 0 raises onPinch alone.
  if (onlyOverMe && !IsOverMe(g)) return;
  onPinch.Invoke(g);
  if (g.deltaPinch < 0.0f) onPinchIn.Invoke(g);
  if (g.deltaPinch > 0.0f) onPinchOut.Invoke(g);
}

}  // namespace engine

namespace engine {

// [SECTION] Registration

void QuickTouch::Register(TypeBuilder<QuickTouch>& t) {
  // The strings here and in the functions below are the keys under which scene files bind events
  // and set fields, so renaming one breaks files that use it.
  t.Base<QuickBase>()
      .Field("onTouchStart", &QuickTouch::onTouchStart)
      .Field("onTouchEnter", &QuickTouch::onTouchEnter)
      .Field("onTouchOver", &QuickTouch::onTouchOver)
      .Field("onTouchExit", &QuickTouch::onTouchExit)
      .Field("onTouchUp", &QuickTouch::onTouchUp);
}

void QuickTap::Register(TypeBuilder<QuickTap>& t) {
  t.Base<QuickBase>().Field("actionTriggering", &QuickTap::actionTriggering).Field("onTap", &QuickTap::onTap);
}

void QuickLongTap::Register(TypeBuilder<QuickLongTap>& t) {
  t.Base<QuickBase>().Field("onLongTap", &QuickLongTap::onLongTap);
}

void QuickDrag::Register(TypeBuilder<QuickDrag>& t) {
  t.Base<QuickBase>()
      .Field("moveObject", &QuickDrag::moveObject)
      .Field("onDragStart", &QuickDrag::onDragStart)
      .Field("onDrag", &QuickDrag::onDrag)
      .Field("onDragEnd", &QuickDrag::onDragEnd);
}

void QuickSwipe::Register(TypeBuilder<QuickSwipe>& t) {
  t.Base<QuickBase>()
      .Field("swipeDirection", &QuickSwipe::swipeDirection)
      .Field("onlyOverMe", &QuickSwipe::onlyOverMe)
      .Field("onSwipe", &QuickSwipe::onSwipe);
}

void QuickPinch::Register(TypeBuilder<QuickPinch>& t) {
  t.Base<QuickBase>()
      .Field("onlyOverMe", &QuickPinch::onlyOverMe)
      .Field("onPinch", &QuickPinch::onPinch)
      .Field("onPinchIn", &QuickPinch::onPinchIn)
      .Field("onPinchOut", &QuickPinch::onPinchOut);
}

}  // namespace engine
