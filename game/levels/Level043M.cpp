/*
 * Turns over two faces by double taps and then judges which back is pressed. `tapObj` and `_timer`
 * together hold a pending first tap: TapFace sets both, and a matching second tap, the timeout or
 * Rest clears both. Each completed pair raises `count`, which OnClickBtn checks before the red
 * back can solve. The other back leads to the wrong mark.
 */
#include "game/levels/Level043M.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/levels/ScreenSpace.h"

namespace game {

namespace {
engine::Button* ButtonOf(const ObjectRef& object) {
  engine::GameObject* go = object.Get();
  return go ? go->GetComponent<engine::Button>() : nullptr;
}
void ShowButton(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}
}  // namespace

void Level043M::Awake() {
  if (engine::Button* b = ButtonOf(faceRed)) Subscribe(b->onClick, [this] { OnCheakRedBtn(); });
  if (engine::Button* b = ButtonOf(faceBule)) Subscribe(b->onClick, [this] { OnCheakBlueBtn(); });
  if (engine::Button* b = backRedBtn.Get()) Subscribe(b->onClick, [this] { OnClickBtn(); });
  if (engine::Button* b = backBlueBtn.Get()) Subscribe(b->onClick, [this] { OnWrongClickBtn(); });
  ShowButton(backRedBtn, false);
  ShowButton(backBlueBtn, false);
  count = 0;
}

// A pending tap timer is cancelled with the level, so its callback does not come due after the
// object is gone.
void Level043M::OnDestroy() {
  CancelTimer();
}

void Level043M::CancelTimer() {
  if (_timer) GetEngine().Timers().Cancel(_timer);
  // Clearing the handle lets this be called again when nothing is pending.
  _timer = {};
}

// A tap on red followed by one on blue does not make a pair: blue replaces red as the pending face
// and gets a full waiting time of its own.
void Level043M::TapFace(const ObjectRef& face, const engine::Handle<engine::Button>& back) {
  if (passed) return;
  if (tapObj.IsNull() || tapObj != face) {
    CancelTimer();
    tapObj = face;
    _timer = GetEngine().Timers().After(kDoubleTapSeconds, Guarded([this] {
                                          // The timer has just fired, so its handle is dropped
                                          // first and a later CancelTimer does not use it.
                                          _timer = {};
                                          tapObj = {};
                                          ShowWrong();
                                        }));
    return;
  }
  // Without this the first tap's timeout would still run and show the wrong mark after a
  // successful pair.
  CancelTimer();
  tapObj = {};
  ++count;
  SetShown(face, false);
  ShowButton(back, true);
}

void Level043M::OnCheakRedBtn() {
  TapFace(faceRed, backRedBtn);
}
void Level043M::OnCheakBlueBtn() {
  TapFace(faceBule, backBlueBtn);
}

void Level043M::OnClickBtn() {
  if (reset || passed) return;
  // After a single completed pair `count` is 1, and 1 <= 1 is wrong; a second pair makes it 2 and
  // lets the press through.
  if (count <= 1) return ShowWrong();
  screen::SetInteractable(backRedBtn, false);
  ShowOk();
}

void Level043M::OnWrongClickBtn() {
  if (!reset) ShowWrong();
}

// Does nothing while an earlier mark is still up or once the level is solved, so a tap timeout in
// that time has no effect.
void Level043M::ShowWrong() {
  if (passed || reset) return;
  FlashAndRestore(Wrong, kWrongSeconds, Delay::Routine, [this] { Rest(); });
}

void Level043M::Rest() {
  SetShown(faceRed, true);
  SetShown(faceBule, true);
  ShowButton(backRedBtn, false);
  ShowButton(backBlueBtn, false);
  reset = false;
  SetShown(Wrong, false);
  // Forgets a half-finished pair, so the next tap on that face counts as a first tap and no old
  // timeout shows the mark again.
  tapObj = {};
  CancelTimer();
}

void Level043M::Register(engine::TypeBuilder<Level043M>& t) {
  t.Check([](const Level043M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "faceBule", c.faceBule);
    Need(out, "faceRed", c.faceRed);
    Need(out, "backRedBtn", c.backRedBtn);
    Need(out, "backBlueBtn", c.backBlueBtn);
    Need(out, "Wrong", c.Wrong);
  });
  RegisterBase(t, "", "isRest");
  t.Field("faceBule", &Level043M::faceBule).Field("faceRed", &Level043M::faceRed);
  t.Field("backRedBtn", &Level043M::backRedBtn).Field("backBlueBtn", &Level043M::backBlueBtn);
  t.Field("Wrong", &Level043M::Wrong).Field("count", &Level043M::count);
  t.Method("OnCheakRedBtn", &Level043M::OnCheakRedBtn)
      .Method("OnCheakBlueBtn", &Level043M::OnCheakBlueBtn)
      .Method("OnClickBtn", &Level043M::OnClickBtn)
      .Method("OnWrongClickBtn", &Level043M::OnWrongClickBtn)
      .Method("ShowWrong", &Level043M::ShowWrong)
      .Method("Rest", &Level043M::Rest);
}

}  // namespace game
