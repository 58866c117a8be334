/*
 * Touch handlers keep a held mark per spot, separate from whether the spot is visible, since a
 * released spot stays hidden until it is brought back. Entering updates the mark and the looks and
 * may reveal a spot, leaving only clears the mark, and staying tests whether all marks are set.
 * Each handler first turns its spot into an index, which also sizes the marks on first use.
 */
#include "game/toolkit/MultiTouchAction.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MultiTouchAction::Start() {
  EnsureMap();
}

void MultiTouchAction::EnsureMap() {
  // Runs once, so a Start that comes after an early touch does not wipe the marks already made.
  if (_mapped) return;
  _mapped = true;
  len = static_cast<int>(touchList.size());
  _held.assign(touchList.size(), false);
}

int MultiTouchAction::IndexOf(const engine::GameObject* spot) {
  EnsureMap();
  if (spot) {
    for (size_t i = 0; i < touchList.size(); ++i)
      if (touchList[i].Get() == spot) return static_cast<int>(i);
  }
  if (!_loggedStranger) {
    _loggedStranger = true;
    engine::Log::Error(
        "MultiTouchAction on " + GetGameObject().Name() + ": " +
        (spot ? "\"" + spot->Name() + "\" is not one of its touchList" : std::string("no spot given")) +
        "; the binding's \"arg\" must name a spot");
  }
  return -1;
}

bool MultiTouchAction::IsHeld(const engine::GameObject* spot) const {
  // This const method cannot size the marks, so the second bound makes it answer false before the
  // first touch or Start.
  for (size_t i = 0; i < touchList.size() && i < _held.size(); ++i)
    if (spot && touchList[i].Get() == spot) return _held[i];
  return false;
}

engine::GameObject* MultiTouchAction::PressedLook(const engine::GameObject& spot) {
  engine::Transform* parent = spot.GetTransform().Parent();
  if (!parent || parent->ChildCount() < 2) return nullptr;
  return &parent->GetChild(1)->GetGameObject();
}

void MultiTouchAction::SetPressed(engine::GameObject& spot, bool pressed) {
  spot.SetActive(!pressed);
  // If the spot is itself child 1, switching the look would undo the line above, so it is skipped.
  if (engine::GameObject* look = PressedLook(spot); look && look != &spot) look->SetActive(pressed);
}

void MultiTouchAction::OnTouchEnter(engine::GameObject* spot) {
  const int index = IndexOf(spot);
  if (index < 0) return;
  _held[static_cast<size_t>(index)] = true;
  // A spot that is already hidden keeps its pressed look, so only its held mark changes.
  if (spot->ActiveSelf()) SetPressed(*spot, true);

  for (const auto& h : touchList) {
    const engine::GameObject* s = h.Get();
    if (s && s->ActiveSelf()) return;
  }
  // Every spot is hidden: bring back the next one nobody holds.
  if (len <= 0) return;
  // At most one full turn. With three spots, `sign` 0 and only spot 2 held, spot 0 comes back and
  // `sign` becomes 1, so the next search begins at spot 1. If all are held, nothing is shown and
  // the cursor ends at the same place in the rotation.
  for (int k = 0; k < len; ++k) {
    const int i = sign % len;
    sign = i + 1;
    engine::GameObject* s = touchList[static_cast<size_t>(i)].Get();
    if (s && !_held[static_cast<size_t>(i)]) {
      SetPressed(*s, false);
      return;
    }
  }
}

void MultiTouchAction::OnTouchExit(engine::GameObject* spot) {
  const int index = IndexOf(spot);
  if (index >= 0) _held[static_cast<size_t>(index)] = false;
}

void MultiTouchAction::OnTouchOver(engine::GameObject* spot) {
  if (IndexOf(spot) < 0) return;
  // Every entry must be held, and a missing object can never be marked. A spot listed twice is
  // always found at its first entry, so the second stays unheld and `right` is not shown.
  for (bool held : _held)
    if (!held) return;
  if (engine::GameObject* r = right.Get()) r->SetActive(true);
}

void MultiTouchAction::Register(engine::TypeBuilder<MultiTouchAction>& t) {
  t.Field("touchList", &MultiTouchAction::touchList)
      .Field("right", &MultiTouchAction::right)
      .Field("sign", &MultiTouchAction::sign)
      .Field("len", &MultiTouchAction::len);
  t.Check([](const MultiTouchAction& m, const engine::TypeInfo::Reporter& report) {
    if (m.touchList.empty()) report("touchList", "needs at least one spot");
    for (size_t i = 0; i < m.touchList.size(); ++i) {
      engine::GameObject* spot = m.touchList[i].Get();
      const std::string at = "touchList/" + std::to_string(i);
      if (!spot) {
        report(at, "the spot is missing");
        continue;
      }
      engine::GameObject* look = PressedLook(*spot);
      // A look equal to the spot is reported too, because SetPressed would have nothing separate
      // to show.
      if (!look || look == spot)
        report(at,
               "\"" + spot->Name() + "\" needs a parent whose second child (index 1) is its pressed look");
    }
  });
  t.Method("OnTouchEnter", &MultiTouchAction::OnTouchEnter)
      .Method("OnTouchOver", &MultiTouchAction::OnTouchOver)
      .Method("OnTouchExit", &MultiTouchAction::OnTouchExit);
}

}  // namespace game
