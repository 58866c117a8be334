#pragma once
// The base of per-object gesture components ("quick" components): it subscribes to the
// gesture library while the component is active and enabled, hands the reports it asked for to
// OnGesture, and offers what such components share: the object's kind (a UI element, a 2D
// object with a collider, or any other object), the finger it owns, whether a finger counts
// when the point is over UI, and an axis restriction for moving the object.
//
// A derived component lists its reports in ListenedGestures() and handles them in OnGesture();
// the subscription is taken in OnEnable and dropped in OnDisable and OnDestroy, so a report
// never reaches a disabled or destroyed component. Derived classes that override OnEnable or
// OnDisable call the base version.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Gesture.h"
#include "engine/input/GestureSystem.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class GestureObjectKind { UIElement = 0, Object2D = 1, Object3D = 2 };
// Which axes a move may change; the others keep the object's current value.
enum class AxesAction { X = 0, Y, Z, XY, XZ, YZ, XYZ };

class QuickBase : public Component {
 public:
  std::string quickActionName;
  // Detected when the component wakes (a RectTransform: UIElement; a 2D collider: Object2D).
  GestureObjectKind objectKind = GestureObjectKind::Object3D;
  // The finger this component owns, -1 for none.
  int fingerIndex = -1;
  // Whether a finger over a UI element may still pick this (non-UI) object.
  bool allowPickingOverUI = false;
  AxesAction axesAction = AxesAction::XY;

  // Whether the report's finger is over this object: for a UI element the UI element under the
  // finger is this object or one of its descendants; for other kinds the picked scene object
  // is this object (and the finger is not over UI unless allowPickingOverUI).
  bool IsOverMe(const Gesture& g) const;
  bool OwnsFinger(const Gesture& g) const { return fingerIndex >= 0 && fingerIndex == g.fingerIndex; }
  // The report as seen where its finger went down (picks redone at startPosition).
  Gesture AtStart(const Gesture& g) const;
  // The report's window point in this object's world space (its canvas for UI).
  Vector2 TouchToWorldPoint(const Gesture& g) const;
  // `target` with the axes outside axesAction replaced by `current`'s.
  Vector3 RestrictAxes(Vector3 current, Vector3 target) const;

  static GestureObjectKind DetectKind(const GameObject& object);
  static void Register(TypeBuilder<QuickBase>& t);

 protected:
  QuickBase() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual std::vector<GestureKind> ListenedGestures() const = 0;
  virtual void OnGesture(const Gesture& g) = 0;

 private:
  void Unsubscribe();
  std::vector<SubscriptionId> _subscriptions;
};

}  // namespace engine
