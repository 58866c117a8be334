/*
 * Moves an element with the pointer, reports the drag through events and can fly the element back
 * afterwards. OnBeginDrag stores the grab offset that OnDrag applies, and raises _isDown; without
 * it, move and end reports are ignored. The delayed checks started by OnDrag read the same flag to
 * decide whether to raise onClick.
 */
#include "game/toolkit/DragAndClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/ScreenMapping.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/shell/DelayToInvoke.h"

namespace game {

void DragAndClick::Awake() {
  if (const engine::RectTransform* rt = GetGameObject().GetRectTransform()) startPos = rt->anchoredPosition;
}

// Puts the element back at once, without the tween that isComeBack uses.
void DragAndClick::OnDisable() {
  if (!isDisableRestPos) return;
  if (engine::RectTransform* rt = GetGameObject().GetRectTransform()) rt->anchoredPosition = startPos;
}

engine::Vector2 DragAndClick::PointerWorld(engine::Vector2 windowPoint) const {
  return engine::ScreenToWorldFor(GetGameObject(), windowPoint);
}

void DragAndClick::OnBeginDrag(engine::PointerEventData& data) {
  _isDown = true;
  _mosPos = PointerWorld(data.position);
  // Keeps the grabbed point under the pointer. An element at (5, 2) grabbed at (4, 2) has offset
  // (1, 0), so moving the pointer to (6, 3) puts it at (7, 3) rather than jumping to the pointer.
  _offsetValue = GetTransform().Position().XY() - _mosPos;
  onDragStart.Invoke(&GetGameObject());
}

void DragAndClick::OnDrag(engine::PointerEventData& data) {
  if (!_isDown) return;
  engine::Transform& t = GetTransform();
  const engine::Vector2 target = _offsetValue + PointerWorld(data.position);
  t.SetPosition({target, t.Position().z});
  onDrag.Invoke(&GetGameObject());
  engine::Handle<DragAndClick> self(this);
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [self] {
        // The flag is read when the delay ends, so a new drag begun in the meantime suppresses the
        // click of the earlier one.
        if (DragAndClick* d = self.Get(); d && !d->_isDown) d->onClick.Invoke(&d->GetGameObject());
      },
      delayTime));
}

void DragAndClick::OnEndDrag(engine::PointerEventData&) {
  if (!_isDown) return;
  // Lowered before onDragEnd, so listeners already see IsDown() as false.
  _isDown = false;
  onDragEnd.Invoke(&GetGameObject());
  if (!isComeBack) return;
  engine::RectTransform* rt = GetGameObject().GetRectTransform();
  if (!rt) return;
  // The image is optional and may be destroyed during the flight, hence a handle that is checked
  // again on completion.
  engine::Handle<engine::Image> image(GetGameObject().GetComponent<engine::Image>());
  // Not picked while it flies back, so the flight cannot be grabbed halfway.
  if (engine::Image* i = image.Get()) i->raycastTarget = false;
  engine::tween::AnchorPos(*rt, startPos, kComeBackSeconds)->OnComplete([image] {
    if (engine::Image* i = image.Get()) i->raycastTarget = true;
  });
}

void DragAndClick::Register(engine::TypeBuilder<DragAndClick>& t) {
  t.Field("onDragStart", &DragAndClick::onDragStart)
      .Field("onDrag", &DragAndClick::onDrag)
      .Field("onDragEnd", &DragAndClick::onDragEnd)
      .Field("onClick", &DragAndClick::onClick)
      .Field("isComeBack", &DragAndClick::isComeBack)
      .Field("isDisableRestPos", &DragAndClick::isDisableRestPos)
      .Field("delayTime", &DragAndClick::delayTime);
}

}  // namespace game
