/*
 * Derives a UI rectangle's position and size from its anchors, pivot and offsets on each call,
 * caching nothing. ParentRect and GetRect call each other up the hierarchy until a parent is not a
 * RectTransform, so deeper nesting costs more. Only z is read from or written to _localPosition
 * here.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform::Layout RectTransform::ComputeLayout(const Rect& parentRect) const {
  const Vector2 minCorner = parentRect.PointAt(anchorMin);
  const Vector2 maxCorner = parentRect.PointAt(anchorMax);
  const Vector2 span = maxCorner - minCorner;
  // With a parent width of 200, anchors at 0.25 and 0.75 span 100, so a sizeDelta of -20 gives 80.
  const Vector2 size = span + sizeDelta;
  Layout layout;
  // The anchor reference point is the pivot's share of the anchor span.
  layout.localPosition = minCorner + Vector2::Scale(span, pivot) + anchoredPosition;
  layout.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  return layout;
}

Rect RectTransform::ParentRect() const {
  Transform* parent = Parent();
  // The cast also yields null for a missing parent, so roots get the zero rect.
  if (auto* rect = dynamic_cast<RectTransform*>(parent)) return rect->GetRect();
  return {};
}

Rect RectTransform::GetRect() const { return ComputeLayout(ParentRect()).rect; }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect parent = ParentRect();
  if (axis == 0) {
    // Solves ComputeLayout's size formula for sizeDelta.
    sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
  } else {
    sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
  }
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
  const Rect r = GetRect();
  const Affine2D m = LocalToWorldMatrix();
  corners[0] = m.TransformPoint({r.x, r.y});
  corners[1] = m.TransformPoint({r.x, r.YMax()});
  corners[2] = m.TransformPoint({r.XMax(), r.YMax()});
  corners[3] = m.TransformPoint({r.XMax(), r.y});
}

Vector3 RectTransform::LocalPosition() const {
  return {ComputeLayout(ParentRect()).localPosition, _localPosition.z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  const Vector2 current = ComputeLayout(ParentRect()).localPosition;
  // Position follows anchoredPosition one to one, so adding the difference lands exactly, up to
  // rounding.
  anchoredPosition += position.XY() - current;
  _localPosition.z = position.z;
}

}  // namespace engine
