/*
 * Exchanges the sibling indices of two objects found by name at start, and exchanges them again
 * when the component is destroyed. Start sets _swapped only after a real swap, so OnDestroy has
 * nothing to undo after a failed lookup or when both names lead to the same object.
 */
#include "game/toolkit/props/ChangeSiblingIndex.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void ChangeSiblingIndex::Swap(engine::GameObject& a, engine::GameObject& b) {
  engine::Transform& ta = a.GetTransform();
  engine::Transform& tb = b.GetTransform();
  const size_t ia = ta.GetSiblingIndex(), ib = tb.GetSiblingIndex();
  if (ta.Parent() == tb.Parent()) {
    // Lower one first: moving the higher one down shifts the lower one up by one.
    engine::Transform& lo = ia < ib ? ta : tb;
    engine::Transform& hi = ia < ib ? tb : ta;
    const size_t l = std::min(ia, ib), h = std::max(ia, ib);
    // Among A B C D with indices 1 and 3, moving D to 1 gives A D B C, then moving B to 3 gives A
    // D C B.
    hi.SetSiblingIndex(l);
    lo.SetSiblingIndex(h);
  } else {
    // Under different parents only the indices are exchanged; each object keeps its parent.
    ta.SetSiblingIndex(ib);
    tb.SetSiblingIndex(ia);
  }
}

void ChangeSiblingIndex::Start() {
  engine::GameObject* a = name1.empty() ? nullptr : GetEngine().FindByName(name1, true);
  engine::GameObject* b = name2.empty() ? nullptr : GetEngine().FindByName(name2, true);
  if (!a || !b) {
    ReportSetupOnce(*this, _reported, "no scene object named \"" + (a ? name2 : name1) + "\"");
    return;
  }
  if (a == b) return;
  Swap(*a, *b);
  _a = a;
  _b = b;
  _swapped = true;
}

void ChangeSiblingIndex::OnDestroy() {
  if (!_swapped) return;
  _swapped = false;
  engine::GameObject* a = _a.Get();
  engine::GameObject* b = _b.Get();
  // The undo needs both objects, so it is skipped when either is gone or about to be destroyed.
  if (a && b && !a->IsDestroyPending() && !b->IsDestroyPending()) Swap(*a, *b);
}

void ChangeSiblingIndex::Register(engine::TypeBuilder<ChangeSiblingIndex>& t) {
  t.Field("name1", &ChangeSiblingIndex::name1).Field("name2", &ChangeSiblingIndex::name2);
}

}  // namespace game
