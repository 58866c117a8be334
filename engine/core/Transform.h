#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy
// operations (the tree itself lives in GameObject). World values are computed through the
// parent chain on demand: world = parent.LocalToWorld * Translate(local) * Rotate * Scale.
// z is carried along (world z = sum of local z) for draw ordering only; rotation is about z.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Transform : public Component {
 public:
  // Local (relative to the parent; for a root, world).
  virtual Vector3 LocalPosition() const { return _localPosition; }
  virtual void SetLocalPosition(Vector3 position) { _localPosition = position; }
  float LocalRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) { _localRotation = degrees; }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale) { _localScale = scale; }

  // World.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;  // sum of the local rotations up the chain
  void SetRotation(float worldDegrees);
  // The world scale as far as one pair of numbers can express it (exact without rotated,
  // non-uniformly scaled parents).
  Vector3 LossyScale() const;

  Affine2D LocalMatrix() const;
  Affine2D LocalToWorldMatrix() const;
  Affine2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  // Points and directions between this transform's local space and the world.
  Vector2 TransformPoint(Vector2 local) const { return LocalToWorldMatrix().TransformPoint(local); }
  Vector2 InverseTransformPoint(Vector2 world) const {
    return WorldToLocalMatrix().TransformPoint(world);
  }
  Vector2 TransformDirection(Vector2 local) const;  // rotation only
  Vector2 InverseTransformDirection(Vector2 world) const;
  Vector2 TransformVector(Vector2 local) const {  // rotation and scale
    return LocalToWorldMatrix().TransformVector(local);
  }
  Vector2 Right() const { return TransformDirection({1, 0}); }
  Vector2 Up() const { return TransformDirection({0, 1}); }
  void Translate(Vector3 delta) { SetLocalPosition(LocalPosition() + delta); }
  void Rotate(float degrees) { _localRotation += degrees; }

  // Hierarchy.
  Transform* Parent() const;
  // A null parent makes it a root of its scene. With worldPositionStays the world position,
  // rotation and (lossy) scale are kept; otherwise the local values are. Refuses (logs, returns
  // false) a parent inside its own subtree or in another engine.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const;
  Transform* GetChild(size_t index) const;
  Transform* Find(std::string_view nameOrPath) const;
  // Index among the siblings (the scene's roots for a root); later siblings draw on top.
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);  // clamped to the last position
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform& Root() const;
  bool IsChildOf(const Transform& ancestor) const;

  std::string TypeName() const override { return "Transform"; }

 protected:
  friend class GameObject;
  Transform() = default;

  Vector3 _localPosition;
  float _localRotation = 0.0f;
  Vector3 _localScale = Vector3::One();
};

}  // namespace engine
