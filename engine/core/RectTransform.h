#pragma once
// The Transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
//   anchorMin/anchorMax  normalised points of the parent rect (equal: a fixed-size element;
//                        apart: an element that stretches with its parent)
//   pivot                normalised point of this rect that sits at the anchored position and
//                        about which it rotates and scales
//   anchoredPosition     offset of the pivot from the anchor reference point
//   sizeDelta            the size minus the anchor span (equals the size when anchors meet)
//
// The local position (x, y) is derived from these and the parent's rect; SetLocalPosition moves
// anchoredPosition by the same amount. The rect of an object whose parent is not a
// RectTransform is laid out in a zero-size parent rect at the parent's origin, i.e. its size is
// sizeDelta; a canvas sets its root's sizeDelta to its resolution.

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  struct Layout {
    Vector2 localPosition;  // of the pivot, in the parent's local space
    Rect rect;              // in this object's local space (the pivot at 0, 0)
  };
  // The math behind everything below, for any parent rect.
  Layout ComputeLayout(const Rect& parentRect) const;

  // This object's rect in its own local space (pivot at the origin).
  Rect GetRect() const;
  // The rect of the parent RectTransform, or the zero rect described above.
  Rect ParentRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // Sets sizeDelta so that the size along an axis is `size` under the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 (&corners)[4]) const;
  // anchoredPosition plus the anchor's z stays in LocalPosition().z
  Vector3 LocalPosition() const override;
  void SetLocalPosition(Vector3 position) override;

  std::string TypeName() const override { return "RectTransform"; }

 private:
  friend class GameObject;
  RectTransform() = default;
};

}  // namespace engine
