/*
 * Derives world position, rotation and scale by walking the parent chain on each call, and edits
 * the tree of GameObjects. No world value is cached, so a change to a parent shows in its
 * descendants at the next read, at a cost that grows with depth. The world setters convert into
 * the parent's space and store local values. Reparenting uses both directions: it records the
 * world values, moves the owning pointer between lists, solves for new local values and then
 * updates activation.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

// Reads the position through the virtual LocalPosition, so an override in a subclass carries into
// the world matrix and position, while rotation and scale come straight from the fields.
Affine2D Transform::LocalMatrix() const {
  Vector3 p = LocalPosition();
  return Affine2D::TRS(p.XY(), _localRotation, {_localScale.x, _localScale.y});
}

Affine2D Transform::LocalToWorldMatrix() const {
  Affine2D m = LocalMatrix();
  // Each parent's matrix is multiplied on the left, so a point passes through the nearest parent
  // first and the root last.
  for (Transform* t = Parent(); t; t = t->Parent()) m = t->LocalMatrix() * m;
  return m;
}

Vector3 Transform::Position() const {
  Affine2D m = LocalToWorldMatrix();
  float z = 0.0f;
  for (const Transform* t = this; t; t = t->Parent()) z += t->LocalPosition().z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vector3 world) {
  Transform* parent = Parent();
  if (!parent) {
    SetLocalPosition(world);
    return;
  }
  Vector2 local = parent->InverseTransformPoint(world.XY());
  // z is not part of the 2D matrix, so the parent's summed z is subtracted separately: world z 5
  // under a parent at z 3 is stored as 2.
  SetLocalPosition({local, world.z - parent->Position().z});
}

float Transform::Rotation() const {
  float r = 0.0f;
  for (const Transform* t = this; t; t = t->Parent()) r += t->_localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  Transform* parent = Parent();
  // Angles simply add up along the chain, so a world angle of 90 under parents that sum to 30 is
  // stored as 60.
  _localRotation = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vector3 Transform::LossyScale() const {
  Vector3 s = _localScale;
  for (Transform* t = Parent(); t; t = t->Parent()) s = Vector3::Scale(s, t->_localScale);
  return s;
}

Vector2 Transform::TransformDirection(Vector2 local) const {
  return Vector2::Rotate(local, Rotation());
}

Vector2 Transform::InverseTransformDirection(Vector2 world) const {
  return Vector2::Rotate(world, -Rotation());
}

Transform* Transform::Parent() const {
  GameObject* p = GetGameObject().Parent();
  return p ? &p->GetTransform() : nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& self = GetGameObject();
  GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
  // Asking for the current parent succeeds without changing anything, the sibling order included.
  if (newParent == self._parent) return true;
  if (newParent && newParent->IsChildOf(self)) {
    Log::Error("SetParent: \"" + newParent->Path() + "\" is inside \"" + self.Path() +
               "\"; an object cannot become its own descendant");
    return false;
  }
  if (newParent && &newParent->GetEngine() != &self.GetEngine()) {
    Log::Error("SetParent: \"" + newParent->Path() + "\" belongs to another engine");
    return false;
  }
  if (self._destroying || (newParent && newParent->_destroying)) return false;

  // These must be read before the tree changes, since they are computed through the old parent
  // chain.
  const Vector3 worldPos = Position();
  const float worldRot = Rotation();
  const Vector3 worldScale = LossyScale();

  auto& from = self._parent ? self._parent->_children : self._scene->_roots;
  auto it = std::find_if(from.begin(), from.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &self; });
  // Ownership is taken out first, so that erasing the emptied slot does not destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  if (newParent) {
    newParent->_children.push_back(std::move(owned));
    if (newParent->_scene != self._scene) detail::Lifecycle::SetScene(&self, newParent->_scene);
  } else {
    // An object that becomes a root stays in its current scene and goes to the end of the root
    // list.
    self._scene->_roots.push_back(std::move(owned));
  }
  self._parent = newParent;

  if (worldPositionStays) {
    SetRotation(worldRot);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // Local scale is world scale over parent scale, so 6 under a parent of 3 is stored as 2. A
    // parent scale of 0 cannot be divided out, and the world value is then stored unchanged.
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    SetPosition(worldPos);
  }

  // An object is active in the hierarchy when its own flag is set and its parent, if it has one,
  // is active. The lifecycle runs only when that result flips, and last, so it finds the new
  // parent and local values in place.
  const bool nowActive = self._activeSelf && (!newParent || newParent->_activeInHierarchy);
  if (nowActive != self._activeInHierarchy) {
    if (nowActive) {
      detail::Lifecycle::ActivateObject(&self);
    } else {
      detail::Lifecycle::DeactivateObject(&self);
    }
  }
  return true;
}

size_t Transform::ChildCount() const { return GetGameObject().ChildCount(); }

Transform* Transform::GetChild(size_t index) const {
  GameObject* c = GetGameObject().Child(index);
  return c ? &c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  GameObject* c = GetGameObject().FindChild(nameOrPath);
  return c ? &c->GetTransform() : nullptr;
}

size_t Transform::GetSiblingIndex() const {
  GameObject& self = GetGameObject();
  const auto& list = self._parent ? self._parent->_children : self._scene->_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &self) return i;
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  GameObject& self = GetGameObject();
  auto& list = self._parent ? self._parent->_children : self._scene->_roots;
  size_t current = GetSiblingIndex();
  // The list holds at least this object, so size - 1 cannot wrap around.
  index = std::min(index, list.size() - 1);
  if (index == current) return;
  std::unique_ptr<GameObject> owned = std::move(list[current]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
  // The index means the final position, because the object's old slot is already gone: moving A to
  // 2 in A B C D leaves B C D, and the insert gives B C A D.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Transform::SetAsLastSibling() {
  GameObject& self = GetGameObject();
  const auto& list = self._parent ? self._parent->_children : self._scene->_roots;
  SetSiblingIndex(list.size() - 1);
}

Transform& Transform::Root() const { return GetGameObject().Root().GetTransform(); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  return GetGameObject().IsChildOf(ancestor.GetGameObject());
}

}  // namespace engine
