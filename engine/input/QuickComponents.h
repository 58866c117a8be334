#pragma once
// The per-object gesture components. Each raises its events with the gesture record; the
// events are bindable from scene files ("onTap": [{target, type, method}]) and take code
// listeners. All work on UI elements and on objects with a 2D collider (see QuickBase).

#include <set>

#include "engine/input/QuickBase.h"
#include "engine/scene/Event.h"

namespace engine {

// Fingers touching this object: enter when a finger comes onto it (pressed there or slid
// onto it), over on every frame a finger is on it (the press frame included), exit when it
// slides off or lifts; down when a finger is pressed on it, up when a finger that is on it
// lifts.
class QuickTouch : public QuickBase {
 public:
  Event<Gesture> onTouchStart;  // down
  Event<Gesture> onTouchEnter;
  Event<Gesture> onTouchOver;
  Event<Gesture> onTouchExit;
  Event<Gesture> onTouchUp;
  // Fingers on the object now.
  int FingersOver() const { return static_cast<int>(_over.size()); }
  std::string TypeName() const override { return "QuickTouch"; }
  static void Register(TypeBuilder<QuickTouch>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override;
  void OnGesture(const Gesture& g) override;
  void OnDisable() override;

 private:
  std::set<int> _over;
};

enum class TapAction { Simple = 0, Double = 1 };

class QuickTap : public QuickBase {
 public:
  TapAction actionTriggering = TapAction::Simple;
  Event<Gesture> onTap;
  std::string TypeName() const override { return "QuickTap"; }
  static void Register(TypeBuilder<QuickTap>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override;
  void OnGesture(const Gesture& g) override;
};

class QuickLongTap : public QuickBase {
 public:
  Event<Gesture> onLongTap;
  std::string TypeName() const override { return "QuickLongTap"; }
  static void Register(TypeBuilder<QuickLongTap>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override { return {GestureKind::LongTap}; }
  void OnGesture(const Gesture& g) override;
};

// Drags the object with the finger that started the drag on it (one finger at a time; a
// second finger is ignored), keeping the grab point under the finger, within axesAction.
class QuickDrag : public QuickBase {
 public:
  bool moveObject = true;
  Event<Gesture> onDragStart;
  Event<Gesture> onDrag;
  Event<Gesture> onDragEnd;
  bool IsDragging() const { return fingerIndex >= 0; }
  std::string TypeName() const override { return "QuickDrag"; }
  static void Register(TypeBuilder<QuickDrag>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override;
  void OnGesture(const Gesture& g) override;
  void OnDisable() override;

 private:
  Vector2 _grabOffset;
};

enum class SwipeFilter { Any = 0, Left, Right, Up, Down, Horizontal, Vertical };

class QuickSwipe : public QuickBase {
 public:
  SwipeFilter swipeDirection = SwipeFilter::Any;
  // Only swipes that start on this object (else any swipe on the screen).
  bool onlyOverMe = false;
  Event<Gesture> onSwipe;
  std::string TypeName() const override { return "QuickSwipe"; }
  static void Register(TypeBuilder<QuickSwipe>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override { return {GestureKind::Swipe}; }
  void OnGesture(const Gesture& g) override;
};

class QuickPinch : public QuickBase {
 public:
  // Only pinches centred on this object (else any pinch).
  bool onlyOverMe = false;
  Event<Gesture> onPinch;     // every change
  Event<Gesture> onPinchIn;   // fingers closing (deltaPinch < 0)
  Event<Gesture> onPinchOut;  // fingers spreading
  std::string TypeName() const override { return "QuickPinch"; }
  static void Register(TypeBuilder<QuickPinch>& t);

 protected:
  std::vector<GestureKind> ListenedGestures() const override { return {GestureKind::Pinch}; }
  void OnGesture(const Gesture& g) override;
};

}  // namespace engine
