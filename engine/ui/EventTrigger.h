#pragma once
// Pointer events as listener lists, for objects that need a reaction without a component of
// their own (tools, tests, simple scene wiring). It takes part in bubbling for every pointer
// event, like any component implementing the handlers.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeBuilder;

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  UiEvent<PointerEventData&> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick,
      onBeginDrag, onDrag, onEndDrag, onScroll;

  void OnPointerEnter(PointerEventData& d) override { onPointerEnter.Invoke(d); }
  void OnPointerExit(PointerEventData& d) override { onPointerExit.Invoke(d); }
  void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
  void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
  void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
  void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
  void OnScroll(PointerEventData& d) override { onScroll.Invoke(d); }

  static void Register(TypeBuilder<EventTrigger>& t);
  std::string TypeName() const override { return "EventTrigger"; }
};

}  // namespace engine
