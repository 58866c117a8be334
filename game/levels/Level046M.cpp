/*
 * Packs dragged things into a bag and checks on a bag tap whether anything is left. Awake sets
 * count to the number of things, and OnDragEnd lowers it as they arrive. OnClickBagBtn passes the
 * level at zero and otherwise takes the same path as a wrong object, which ends in Rest.
 */
#include "game/levels/Level046M.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/levels/ScreenSpace.h"

namespace game {

void Level046M::Awake() {
  if (engine::RectTransform* bag = bagRect.Get()) {
    // A bag of 300 by 200 gives a radius of 100.
    _radis = std::min(bag->sizeDelta.x, bag->sizeDelta.y) / 2.0f;
    startBagPos = bag->anchoredPosition;
  }
  count = static_cast<int>(allThings.size());
  startAllThingsPos.clear();
  for (const ObjectRef& thing : allThings) startAllThingsPos.push_back(screen::AnchoredOf(thing.Get()));
}

void Level046M::OnDragEnd(const engine::Gesture& gesture) {
  engine::GameObject* element = gesture.PickedUIElement();
  if (element) engine::Log::Info(element->Name());
  engine::RectTransform* bag = bagRect.Get();
  if (!element || !bag || element == &bag->GetGameObject()) return;
  // Only the things are packed; other elements under the finger are not the script's.
  if (std::find(allThings.begin(), allThings.end(), ObjectRef(element)) == allThings.end()) return;
  engine::RectTransform* rect = element->GetRectTransform();
  // A touch target that is off marks a thing as already packed or on its way, so it can lower
  // count only once.
  if (!rect || !screen::TouchTarget(element) || !screen::IsInArea(*bag, *rect, _radis)) return;
  screen::SetTouchTarget(element, false);
  engine::Handle<engine::GameObject> thing(element);
  engine::tween::AnchorPos(*rect, bag->anchoredPosition, kPackSeconds)->OnComplete(Guarded([this, thing] {
    if (engine::GameObject* t = thing.Get()) t->SetActive(false);
    // Counted on arrival, not on release: a bag tap while the last thing is still flying sees
    // count at 1 and is wrong.
    --count;
  }));
}

void Level046M::OnClickBagBtn(const engine::Gesture& gesture) {
  if (reset || passed) return;
  if (count <= 0) return ShowOk();
  OnClickWrong(gesture);
}

// The mark appears at the tapped element's position, not at the finger; with no element picked
// nothing happens.
void Level046M::OnClickWrong(const engine::Gesture& gesture) {
  if (reset || passed) return;
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element) return;
  ShowWrong(element->GetTransform().Position());
}

void Level046M::ShowWrong(engine::Vector3 position) {
  PopAndRestore(Wrong, position, [this] { Rest(); });
}

// Leaves count and the touch targets alone, and the two must stay in step. With three things and
// one packed, count remains 2 and two more need packing; turning targets on here without restoring
// count would let a thing count twice.
void Level046M::Rest() {
  for (size_t i = 0; i < allThings.size(); ++i) {
    engine::GameObject* thing = allThings[i].Get();
    if (!thing) continue;
    if (i < startAllThingsPos.size()) screen::SetAnchored(thing, startAllThingsPos[i]);
    thing->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    thing->SetActive(true);
  }
  screen::SetAnchored(bagRect.Get() ? &bagRect.Get()->GetGameObject() : nullptr, startBagPos);
}

void Level046M::Register(engine::TypeBuilder<Level046M>& t) {
  t.Check([](const Level046M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "Wrong", c.Wrong);
    Need(out, "bagRect", c.bagRect);
    if (c.allThings.empty()) out("allThings", "must list the things to pack");
  });
  RegisterBase(t, "_isPass", "_isRest");
  t.Field("Wrong", &Level046M::Wrong)
      .Field("allThings", &Level046M::allThings)
      .Field("bagRect", &Level046M::bagRect);
  // Awake sets count afresh from the list, and the radius whenever there is a bag.
  t.Field("_radis", &Level046M::_radis).Field("count", &Level046M::count);
  t.Method("OnDragEnd", &Level046M::OnDragEnd)
      .Method("OnClickBagBtn", &Level046M::OnClickBagBtn)
      .Method("OnClickWrong", &Level046M::OnClickWrong)
      .Method("ShowWrong", &Level046M::ShowWrong)
      .Method("Rest", &Level046M::Rest);
}

}  // namespace game
