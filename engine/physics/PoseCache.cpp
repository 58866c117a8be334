/*
 * Computes world poses by walking up the transform chain and remembering each ancestor, so
 * siblings share the work. Compute asks Parent for the pose above, Parent goes through Of, and Of
 * calls Compute on a miss, until a root is reached. Entries go stale when a transform changes, and
 * the caller must call Clear then.
 */
#include "engine/physics/PoseCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

const PoseCache::Pose& PoseCache::Parent(const Transform& t) {
  const Transform* parent = t.Parent();
  return parent ? Of(*parent) : _root;
}

namespace {

// Affine2D::TRS without the sine and cosine for the common unrotated case.
Affine2D Trs(Vector2 translation, float degrees, Vector2 scale) {
  if (degrees != 0.0f) return Affine2D::TRS(translation, degrees, scale);
  // The fields not set here keep their defaults, which must be those of the identity for the
  // result to match TRS.
  Affine2D m;
  m.a = scale.x;
  m.d = scale.y;
  m.tx = translation.x;
  m.ty = translation.y;
  return m;
}

}  // namespace

PoseCache::Pose PoseCache::Compute(const Transform& t, const RectTransform* rt) {
  const Pose parent = Parent(t);  // a copy: the map may grow below
  Pose p;
  Vector2 local;
  if (rt) {
    // ParentRect(): the parent's rect, or the empty rect under a plain parent.
    const RectTransform::Layout layout = rt->ComputeLayout(parent.isRect ? parent.rect : Rect{});
    local = layout.localPosition;
    p.rect = layout.rect;
    p.isRect = true;
  } else {
    local = t.LocalPosition().XY();
  }
  const Vector3 s = t.LocalScale();
  p.world = parent.world * Trs(local, t.LocalRotation(), {s.x, s.y});
  return p;
}

const PoseCache::Pose& PoseCache::Of(const Transform& t) {
  if (auto it = _poses.find(&t); it != _poses.end()) return it->second;
  const Pose p = Compute(t, t.GetGameObject().GetRectTransform());
  // Inserted only after Compute has returned, as the recursion adds the ancestors to the same map.
  // References to entries survive that growth and last until Clear.
  return _poses.emplace(&t, p).first->second;
}

Vector2 PoseCache::Position(const Transform& t, const RectTransform* rt) {
  const Pose p = Compute(t, rt);
  return {p.world.tx, p.world.ty};
}

Rect PoseCache::RectOf(const RectTransform& rt) {
  const Pose& parent = Parent(rt);
  return rt.ComputeLayout(parent.isRect ? parent.rect : Rect{}).rect;
}

void PoseCache::SetPosition(RectTransform& rt, Vector2 world) {
  const Pose& parent = Parent(rt);
  // Stored in the cached parent, so siblings written back later reuse it.
  if (!parent.hasInverse) {
    parent.inverse = parent.world.Inverse();
    parent.hasInverse = true;
  }
  const Vector2 local = parent.inverse.TransformPoint(world);
  const Vector2 current = rt.ComputeLayout(parent.isRect ? parent.rect : Rect{}).localPosition;
  // Shifts by the difference in parent space: a target at local (30, 0) with the element now at
  // (20, 0) adds (10, 0), whatever the anchors are.
  rt.anchoredPosition += local - current;
}

}  // namespace engine
