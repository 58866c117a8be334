#include "game/toolkit/QuickDragClick.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/ScreenMapping.h"
#include "engine/scene/TypeBuilder.h"

namespace game::Vexa {

using engine::GestureKind;

std::vector<GestureKind> QuickDragClick::ListenedGestures() const {
  return {GestureKind::TouchStart, GestureKind::TouchDown, GestureKind::TouchUp,
          GestureKind::DragStart,  GestureKind::Drag,      GestureKind::DragEnd};
}

void QuickDragClick::OnGesture(const engine::Gesture& g) {
  switch (g.type) {
    case GestureKind::TouchStart:
      TouchStart(g);
      return;
    case GestureKind::TouchDown:
      TouchDown(g);
      return;
    case GestureKind::TouchUp:
      if (IsUI() && OwnsFinger(g)) {
        lastGesture = g;
        Stop();
      }
      return;
    case GestureKind::DragStart:
      ObjectDragStart(g);
      return;
    case GestureKind::Drag:
      ObjectDrag(g);
      return;
    case GestureKind::DragEnd:
      if (!IsUI() && OwnsFinger(g)) {
        lastGesture = g;
        Stop();
      }
      return;
    default:
      return;
  }
}

void QuickDragClick::Own(const engine::Gesture& g) {
  fingerIndex = g.fingerIndex;
  isOnDrag = true;
  isTap = true;
  // Each touch is timed from its own start, not from what a previous tap left behind.
  curTime = 0.0f;
}

void QuickDragClick::TouchStart(const engine::Gesture& g) {
  if (!IsUI() || !g.isOverGui || !IsOverMe(g)) return;
  if (fingerIndex >= 0) return;
  Own(g);
  GetTransform().SetAsLastSibling();
  onDragStart.Invoke(g);
}

void QuickDragClick::TouchDown(const engine::Gesture& g) {
  if (!IsUI() || !OwnsFinger(g) || !g.isOverGui || !IsOverMe(g)) return;
  // The movement is in window pixels, y up; the element moves by the same distance in its
  // canvas's space, so it stays under the finger at any window scale.
  const engine::Vector2 previous{g.position.x - g.deltaPosition.x, g.position.y + g.deltaPosition.y};
  const engine::GameObject& self = GetGameObject();
  const engine::Vector2 worldDelta =
      engine::ScreenToWorldFor(self, g.position) - engine::ScreenToWorldFor(self, previous);
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + engine::Vector3(worldDelta, 0.0f));
  if (g.deltaPosition.x != 0.0f || g.deltaPosition.y != 0.0f) onDrag.Invoke(g);
  lastGesture = g;
}

void QuickDragClick::ObjectDragStart(const engine::Gesture& g) {
  if (IsUI() || fingerIndex >= 0) return;
  // The drag belongs to the object it started on (the tap tolerance lies behind it).
  if (!IsOverMe(AtStart(g))) return;
  Own(g);
  const engine::Vector3 p = GetTransform().Position();
  deltaPostion = engine::Vector3(engine::ScreenToWorldFor(GetGameObject(), g.startPosition), p.z) - p;
  onDragStart.Invoke(g);
}

void QuickDragClick::ObjectDrag(const engine::Gesture& g) {
  if (IsUI() || !OwnsFinger(g)) return;
  engine::Transform& t = GetTransform();
  const engine::Vector3 p = t.Position();
  const engine::Vector3 target =
      RestrictAxes(p, engine::Vector3(TouchToWorldPoint(g), p.z) - deltaPostion);
  char buf[96];
  std::snprintf(buf, sizeof buf, "this moving (%.2f, %.2f, %.2f)", target.x, target.y, target.z);
  engine::Log::Debug(buf);
  t.SetPosition(target);
  if (g.deltaPosition.x != 0.0f || g.deltaPosition.y != 0.0f) onDrag.Invoke(g);
  lastGesture = g;
}

void QuickDragClick::Stop() {
  fingerIndex = -1;
  isOnDrag = false;
  if (isTap)
    onTap.Invoke(lastGesture);
  else
    onDragEnd.Invoke(lastGesture);
}

void QuickDragClick::FixedUpdate() {
  if (isTap && isOnDrag) {
    curTime += GetTime().FixedDeltaTime();
    if (curTime >= timer) {
      curTime = 0.0f;
      isTap = false;
    }
  } else if (curTime > 0.0f && !isTap) {
    curTime = 0.0f;
  }
}

void QuickDragClick::OnDisable() {
  // The lift of an owned finger is never heard while unsubscribed: let it go now, so the
  // component is free when it comes back.
  fingerIndex = -1;
  isOnDrag = false;
  QuickBase::OnDisable();
}

void QuickDragClick::Register(engine::TypeBuilder<QuickDragClick>& t) {
  t.Base<engine::QuickBase>()
      .Field("onDragStart", &QuickDragClick::onDragStart)
      .Field("onDrag", &QuickDragClick::onDrag)
      .Field("onDragEnd", &QuickDragClick::onDragEnd)
      .Field("onTap", &QuickDragClick::onTap)
      .Field("timer", &QuickDragClick::timer);
}

}  // namespace game::Vexa
