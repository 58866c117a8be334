#pragma once
// A draggable UI element that reports start, move and end of a drag, optionally returns to
// where it started, and raises a delayed click: every drag report starts a check that raises
// onClick `delayTime` seconds later if the drag has ended by then. So a drag released while
// still moving raises onClick once per drag report of its last `delayTime` seconds; one held
// still for longer before release raises none; a press without movement raises nothing.
//
// Every event carries the component's own object. The return tween and the pending click
// checks outlive the drag; the checks die with the object (destroyed or deactivated).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventHandlers.h"

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DragAndClick : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  static constexpr float kComeBackSeconds = 0.2f;

  engine::Event<engine::GameObject*> onDragStart;
  engine::Event<engine::GameObject*> onDrag;
  engine::Event<engine::GameObject*> onDragEnd;
  engine::Event<engine::GameObject*> onClick;
  engine::Vector2 startPos;  // anchored position at creation
  bool isComeBack = false;
  bool isDisableRestPos = false;
  float delayTime = 0.2f;

  bool IsDown() const { return _isDown; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  std::string TypeName() const override { return "DragAndClick"; }
  static void Register(engine::TypeBuilder<DragAndClick>& t);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Vector2 PointerWorld(engine::Vector2 windowPoint) const;

  engine::Vector2 _mosPos;
  engine::Vector2 _offsetValue;
  bool _isDown = false;
};

}  // namespace game
