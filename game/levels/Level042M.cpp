/*
 * Hides a button at the recorded start position of a randomly picked object and solves when it is
 * pressed. `startAnchoredPositions` serves both the hiding and the restore, so Awake fills it
 * before the first Hide. After a wrong move Rest puts the objects back and hides the button anew.
 */
#include "game/levels/Level042M.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/levels/ScreenSpace.h"

namespace game {

void Level042M::Awake() {
  if (engine::Button* ok = okBtn.Get()) Subscribe(ok->onClick, [this] { OnClickBtn(); });
  startAnchoredPositions.clear();
  for (const ObjectRef& other : others) startAnchoredPositions.push_back(screen::AnchoredOf(other.Get()));
  if (engine::Button* ok = okBtn.Get()) ok->GetGameObject().SetActive(true);
  Hide();
}

void Level042M::Hide() {
  engine::Button* ok = okBtn.Get();
  if (!ok || startAnchoredPositions.empty()) return;  // the level data always lists one
  const int n = static_cast<int>(startAnchoredPositions.size());
  // The index must lie in 0 to n - 1: three objects allow 0, 1 and 2. Recorded positions are used,
  // so it does not matter where the player has dragged an object.
  screen::SetAnchored(&ok->GetGameObject(), startAnchoredPositions[engine::Random::Range(0, n)]);
}

void Level042M::OnClickBtn() {
  if (reset || passed) return;
  // Stops a second press from reaching ShowOk; Rest makes the button usable again.
  screen::SetInteractable(okBtn, false);
  ShowOk();
}

void Level042M::ShowWrong() {
  if (passed || reset) return;
  FlashAndRestore(Wrong, kWrongSeconds, Delay::Routine, [this] { Rest(); });
}

void Level042M::Rest() {
  // Bounded by both lists, since positions exist only for the objects that were listed when Awake
  // ran.
  for (size_t i = 0; i < others.size() && i < startAnchoredPositions.size(); ++i)
    screen::SetAnchored(others[i].Get(), startAnchoredPositions[i]);
  SetShown(Wrong, false);
  screen::SetInteractable(okBtn, true);
  // The pick is independent of the last one, so the button may land in the same place again.
  Hide();
}

void Level042M::Register(engine::TypeBuilder<Level042M>& t) {
  t.Check([](const Level042M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "okBtn", c.okBtn);
    Need(out, "Wrong", c.Wrong);
    if (c.others.empty()) out("others", "must list at least one object to hide the button");
  });
  RegisterBase(t, "", "isRest");
  t.Field("okBtn", &Level042M::okBtn).Field("Wrong", &Level042M::Wrong).Field("others", &Level042M::others);
  t.Method("OnClickBtn", &Level042M::OnClickBtn)
      .Method("ShowWrong", &Level042M::ShowWrong)
      .Method("Rest", &Level042M::Rest);
}

}  // namespace game
