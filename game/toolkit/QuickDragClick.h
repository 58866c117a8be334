#pragma once
// A drag-or-tap component on the gesture library's quick-component base. It owns one finger at
// a time; a touch that lifts before `timer` seconds of hold is a tap (onTap) even if the object
// moved, a longer one is a drag (onDragEnd). The hold is timed in physics steps.
//
// UI elements: the finger that goes down on the element (or a descendant) owns it; the element
// is drawn on top and follows the finger's movement. Scene objects (2D with a collider, or
// other): a drag that starts on the object owns it; the object keeps the grab point under the
// finger, within axesAction.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Gesture.h"
#include "engine/input/QuickBase.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game::Vexa {

class QuickDragClick : public engine::QuickBase {
 public:
  engine::Event<engine::Gesture> onDragStart;
  engine::Event<engine::Gesture> onDrag;
  engine::Event<engine::Gesture> onDragEnd;
  engine::Event<engine::Gesture> onTap;
  engine::Vector3 deltaPostion;  // touch world point - object position at drag start (scene objects)
  bool isOnDrag = false;
  bool isTap = false;
  float timer = 0.4f;
  float curTime = 0.0f;
  engine::Gesture lastGesture;

  std::string TypeName() const override { return "QuickDragClick"; }
  static void Register(engine::TypeBuilder<QuickDragClick>& t);

 protected:
  std::vector<engine::GestureKind> ListenedGestures() const override;
  void OnGesture(const engine::Gesture& g) override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void TouchStart(const engine::Gesture& g);
  void TouchDown(const engine::Gesture& g);
  void ObjectDragStart(const engine::Gesture& g);
  void ObjectDrag(const engine::Gesture& g);
  void Own(const engine::Gesture& g);
  void Stop();
  bool IsUI() const { return objectKind == engine::GestureObjectKind::UIElement; }
};

}  // namespace game::Vexa
