#pragma once
// World poses of the objects above the simulated ones, computed once per physics step. A UI
// element's world position depends on the layout of every rectangle above it, and asking each
// of hundreds of bodies for it walks that chain again and again; bodies under the same
// container share its pose here. Valid while no transform changes: the world clears it
// before each pass and after writing back a transform that has children.

#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

class PoseCache {
 public:
  struct Pose {
    Affine2D world;  // local space -> world
    Rect rect;       // the object's rect (RectTransforms; empty otherwise)
    bool isRect = false;
    mutable bool hasInverse = false;
    mutable Affine2D inverse;  // world -> local, made on first use
  };

  void Clear() { _poses.clear(); }
  // The pose of `t`, cached.
  const Pose& Of(const Transform& t);
  // The world position of `t` (cached parents, `t` itself not cached).
  Vector2 Position(const Transform& t, const RectTransform* rt);
  // What rt->GetRect() gives, from the cached parent.
  Rect RectOf(const RectTransform& rt);
  // Moves a RectTransform so that its pivot lands on `world` (what SetPosition does, z kept).
  void SetPosition(RectTransform& rt, Vector2 world);

 private:
  Pose Compute(const Transform& t, const RectTransform* rt);
  const Pose& Parent(const Transform& t);
  Pose _root;  // what a root's parent is: the identity
  std::unordered_map<const Transform*, Pose> _poses;
};

}  // namespace engine
