/*
 * Connects a component to the gesture reports it asks for and works out whether a report falls on
 * its object. OnEnable subscribes once per kind from ListenedGestures, deliveries go to OnGesture,
 * and the stored ids let disable and destroy undo this. The hit test compares what was picked
 * under the finger with this object, in a way that depends on the kind Awake detected.
 */
#include "engine/input/QuickBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// The RectTransform is checked first, so a UI element that also has a collider still counts as
// UIElement.
GestureObjectKind QuickBase::DetectKind(const GameObject& object) {
  if (object.GetRectTransform()) return GestureObjectKind::UIElement;
  if (object.GetComponent<Collider2D>()) return GestureObjectKind::Object2D;
  return GestureObjectKind::Object3D;
}

void QuickBase::Awake() { objectKind = DetectKind(GetGameObject()); }

void QuickBase::OnEnable() {
  // Drops ids left from an earlier enable, so that a repeated call cannot deliver a report twice.
  Unsubscribe();
  auto& gestures = GestureSystem::Of(GetEngine());
  Handle<QuickBase> self(this);
  for (GestureKind kind : ListenedGestures()) {
    _subscriptions.push_back(gestures.Subscribe(kind, [self](const Gesture& g) {
      if (QuickBase* q = self.Get(); q && q->IsActiveAndEnabled()) q->OnGesture(g);
    }));
  }
}

void QuickBase::OnDisable() { Unsubscribe(); }
void QuickBase::OnDestroy() { Unsubscribe(); }

void QuickBase::Unsubscribe() {
  if (_subscriptions.empty()) return;
  // Without a gesture system there is nothing to unsubscribe from, and the ids are just dropped.
  if (auto* gestures = GetEngine().GetSubsystem<GestureSystem>())
    for (SubscriptionId id : _subscriptions) gestures->Unsubscribe(id);
  _subscriptions.clear();
}

bool QuickBase::IsOverMe(const Gesture& g) const {
  const GameObject& self = GetGameObject();
  if (objectKind == GestureObjectKind::UIElement) {
    const GameObject* ui = g.PickedUIElement();
    return ui && ui->IsChildOf(self);
  }
  if (g.isOverGui && !allowPickingOverUI) return false;
  const GameObject* picked = g.PickedObject();
  return picked == &self;
}

// The picks in g belong to its current position, so both are redone at startPosition. Other
// fields, such as type and fingerIndex, stay as they were.
Gesture QuickBase::AtStart(const Gesture& g) const {
  Gesture at = g;
  at.position = g.startPosition;
  auto& gestures = GestureSystem::Of(GetEngine());
  at.pickedUIElement = gestures.PickUI(g.startPosition);
  at.isOverGui = at.pickedUIElement.Get() != nullptr;
  at.pickedObject = gestures.PickObject(g.startPosition);
  return at;
}

Vector2 QuickBase::TouchToWorldPoint(const Gesture& g) const {
  return ScreenToWorldFor(GetGameObject(), g.position);
}

// With c = (1, 2, 3), t = (7, 8, 9) and XZ the result is (7, 2, 9).
Vector3 QuickBase::RestrictAxes(Vector3 c, Vector3 t) const {
  switch (axesAction) {
    case AxesAction::X: return {t.x, c.y, c.z};
    case AxesAction::Y: return {c.x, t.y, c.z};
    case AxesAction::Z: return {c.x, c.y, t.z};
    case AxesAction::XY: return {t.x, t.y, c.z};
    case AxesAction::XZ: return {t.x, c.y, t.z};
    case AxesAction::YZ: return {c.x, t.y, t.z};
    case AxesAction::XYZ: return t;
  }
  // Reached only if axesAction holds a value outside the enum; the move is then unrestricted.
  return t;
}

void QuickBase::Register(TypeBuilder<QuickBase>& t) {
  t.Field("quickActionName", &QuickBase::quickActionName)
      .Field("objectKind", &QuickBase::objectKind)
      .Field("fingerIndex", &QuickBase::fingerIndex)
      .Field("allowPickingOverUI", &QuickBase::allowPickingOverUI)
      .Field("axesAction", &QuickBase::axesAction);
}

}  // namespace engine
