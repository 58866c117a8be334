#pragma once
// A pin that slides out of the playfield once: tapped, it slides in its own direction; dragged,
// it slides only when the drag goes its way. Either way the first tap or drag uses it up, so a
// drag against its direction leaves it stuck for good.

#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

enum class PinDir { Up = 0, Down = 1, Right = 2, Left = 3, RightUp = 4 };

class PinDrag : public engine::Component, public engine::IDragHandler {
 public:
  PinDir curPinDir = PinDir::Up;
  float pinMoveDis = 1600.0f;  // anchored-position units
  float pinMoveDur = 0.6f;
  engine::Event<> rightDrag;
  engine::Event<> leftDrag;
  engine::Event<> upDrag;
  engine::Event<> downDrag;

  bool IsMoved() const { return _isMoved; }
  void onClick();
  void OnDrag(engine::PointerEventData& data) override { _drag(data); }

  std::string TypeName() const override { return "PinDrag"; }
  static void Register(engine::TypeBuilder<PinDrag>& t);

 protected:
  void Awake() override;

 private:
  void _drag(const engine::PointerEventData& data);
  // Raises the direction's event and starts the slide; RightUp does nothing.
  void Slide(PinDir dir);

  bool _isMoved = false;
};

}  // namespace game
