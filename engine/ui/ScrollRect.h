#pragma once
// A scroll view: dragging inside it or turning the wheel over it moves `content` within
// `viewport` (this object when empty), along the enabled axes, clamped so the content never
// leaves a gap at either end. Content smaller than the viewport sits at its top-left.

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

template <class T>
class TypeBuilder;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60.0f;  // canvas units per wheel step

  // 0..1 per axis: x 0 = left end, y 1 = top end (as scroll bars show it).
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  Event<Vector2> onValueChanged;

  // Moves the content by a canvas-space delta, clamped.
  void ScrollBy(Vector2 delta);
  void Clamp();

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  static void Register(TypeBuilder<ScrollRect>& t);
  std::string TypeName() const override { return "ScrollRect"; }

 private:
  RectTransform* View() const;
  // Content bounds in the viewport's local space.
  Rect ContentBounds() const;
  float CanvasScale() const;
  bool _dragging = false;
};

}  // namespace engine
