/*
 * Moves a content rect behind a viewport. Drags, wheel steps and normalized positions all become a
 * shift passed to ScrollBy, which applies it, lets Clamp pull the content back within its limits,
 * and invokes onValueChanged only if the position ended up different. Bounds are worked out from
 * the transforms on each call, so no scroll offset is stored here.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetGameObject().GetRectTransform();
}

// Boxes the four corners after taking them into viewport space, so rotated or scaled content still
// gives an axis-aligned rect to compare with the view.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return {};
  Vector2 corners[4];
  c->GetWorldCorners(corners);
  Vector2 lo = v->InverseTransformPoint(corners[0]), hi = lo;
  for (auto& w : corners) {
    Vector2 p = v->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

float ScrollRect::CanvasScale() const {
  Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
  float s = canvas ? canvas->ScaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}

void ScrollRect::Clamp() {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  Rect view = v->GetRect();
  Rect b = ContentBounds();
  Vector2 shift;
  // With a view from 0 to 100 and content 300 wide: b.x = 20 shifts by -20, b.x = -250 (right edge
  // at 50) shifts by +50, and anything from -200 to 0 stays.
  if (b.width <= view.width)
    shift.x = view.x - b.x;
  else if (b.x > view.x)
    shift.x = view.x - b.x;
  else if (b.XMax() < view.XMax())
    shift.x = view.XMax() - b.XMax();
  // Y grows upwards, so short content is pinned by its YMax to sit at the top.
  if (b.height <= view.height)
    shift.y = view.YMax() - b.YMax();
  else if (b.YMax() < view.YMax())
    shift.y = view.YMax() - b.YMax();
  else if (b.y > view.y)
    shift.y = view.y - b.y;
  if (!horizontal) shift.x = 0;
  if (!vertical) shift.y = 0;
  c->anchoredPosition += shift;
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 before = c->anchoredPosition;
  c->anchoredPosition += delta;
  Clamp();
  if (!(c->anchoredPosition == before)) onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
  RectTransform* v = View();
  if (!v || !content.Get()) return {0, 1};
  Rect view = v->GetRect();
  Rect b = ContentBounds();
  Vector2 n{0, 1};
  if (b.width > view.width) n.x = Clamp01((view.x - b.x) / (b.width - view.width));
  if (b.height > view.height) n.y = Clamp01((view.y - b.y) / (b.height - view.height));
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return;
  Rect view = v->GetRect();
  Rect b = ContentBounds();
  Vector2 shift;
  // Inverts NormalizedPosition: view.x = 0, widths 100 and 300, n.x = 0.5 put the content's left
  // edge at -100. ScrollBy still drops the shift on a disabled axis.
  if (b.width > view.width) shift.x = (view.x - Clamp01(n.x) * (b.width - view.width)) - b.x;
  if (b.height > view.height) shift.y = (view.y - Clamp01(n.y) * (b.height - view.height)) - b.y;
  ScrollBy(shift);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}
void ScrollRect::OnBeginDrag(PointerEventData&) {
  _dragging = true;
}
void ScrollRect::OnEndDrag(PointerEventData&) {
  _dragging = false;
}

// Pointer deltas are window pixels with y down: at scale 2, a 10 pixel drag downwards moves the
// content by -5 units in y.
void ScrollRect::OnDrag(PointerEventData& data) {
  float s = CanvasScale();
  ScrollBy({data.delta.x / s, -data.delta.y / s});
}

void ScrollRect::OnScroll(PointerEventData& data) {
  // Wheel y is positive away from the user: show what is above, i.e. move the content down.
  ScrollBy({-data.scrollDelta.x * scrollSensitivity, -data.scrollDelta.y * scrollSensitivity});
}

}  // namespace engine
