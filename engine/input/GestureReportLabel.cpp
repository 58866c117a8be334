/*
 * Each gesture report becomes one line of text at the front of a deque, and each accepted report
 * rebuilds the Text on the same object from the whole deque. The label listens to every kind while
 * enabled; disabling it ends the subscription but keeps the collected lines.
 */
#include "engine/input/GestureReportLabel.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace engine {

std::string GestureReportLabel::Describe(const Gesture& g) {
  char buf[160];
  // Positions are rounded to the nearest pixel, halves away from zero: 10.5 shows as 11.
  std::snprintf(buf, sizeof buf, "%s  #%d  (%d, %d)", GestureKindName(g.type), g.fingerIndex,
                static_cast<int>(std::lround(g.position.x)), static_cast<int>(std::lround(g.position.y)));
  std::string s = buf;
  if (g.type == GestureKind::Swipe) {
    std::snprintf(buf, sizeof buf, "  vector (%d, %d)", static_cast<int>(std::lround(g.swipeVector.x)),
                  static_cast<int>(std::lround(g.swipeVector.y)));
    s += buf;
  }
  if (g.type == GestureKind::Pinch) {
    std::snprintf(buf, sizeof buf, "  delta %+.0f", g.deltaPinch);
    s += buf;
  }
  if (g.touchCount > 1) s += "  fingers " + std::to_string(g.touchCount);
  if (const GameObject* o = g.PickedObject()) s += "  on " + o->Name();
  if (const GameObject* ui = g.PickedUIElement()) s += "  ui " + ui->Name();
  return s;
}

void GestureReportLabel::OnEnable() {
  Handle<GestureReportLabel> self(this);
  // The handler holds a handle, not a raw pointer, so a report that outlives the label does
  // nothing.
  _subscription = GestureSystem::Of(GetEngine()).SubscribeAll([self](const Gesture& g) {
    if (auto* l = self.Get()) l->Add(g);
  });
}

void GestureReportLabel::OnDisable() {
  // GetSubsystem, unlike Of, does not create a gesture system just to unsubscribe from it.
  if (auto* g = GetEngine().GetSubsystem<GestureSystem>()) g->Unsubscribe(_subscription);
  _subscription = {};
}

void GestureReportLabel::Add(const Gesture& g) {
  // A loop, because maxLines can be lowered between reports; zero or a negative value still keeps
  // one line.
  if (!includeEveryFrame && (g.type == GestureKind::TouchDown || g.type == GestureKind::Drag)) return;
  _lines.push_front(Describe(g));
  while (static_cast<int>(_lines.size()) > std::max(maxLines, 1)) _lines.pop_back();
  if (auto* text = GetGameObject().GetComponent<Text>()) {
    std::string all;
    for (const auto& l : _lines) all += l + "\n";
    text->text = all;
  }
}

void GestureReportLabel::Register(TypeBuilder<GestureReportLabel>& t) {
  t.Field("maxLines", &GestureReportLabel::maxLines).Field("includeEveryFrame", &GestureReportLabel::includeEveryFrame);
}

}  // namespace engine
