/*
 * Drives a washing-machine puzzle as a chain of clicks and tweens in which one step unlocks the
 * next. Awake hides or disables what is not reachable yet and records the start positions; a left
 * swipe moves the washer and enables the cable, and pulling the cable sets cutDownPower, which
 * decides whether an opened washer shows as running or stopped. Clicks on the stopped washer walk
 * index through the clothes until the coin drops, and the coin ends the level. Rest has to undo
 * what the steps changed, so a step that alters another flag or position needs a matching line
 * there.
 */
#include "game/levels/Level044M.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/ScreenSpace.h"

namespace game {

namespace {
// Switches the button's whole object on or off, so a hidden button is neither drawn nor clickable;
// an empty handle is ignored.
void ShowButton(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}
engine::GameObject* ObjectOf(const engine::Handle<engine::Button>& button) {
  engine::Button* b = button.Get();
  return b ? &b->GetGameObject() : nullptr;
}
}  // namespace

// The coin is stored as a plain object, so its button is looked up on request; the handle is empty
// when the coin or its button is missing.
engine::Handle<engine::Button> Level044M::CoinButton() const {
  engine::GameObject* go = coin.Get();
  return engine::Handle<engine::Button>(go ? go->GetComponent<engine::Button>() : nullptr);
}

// Positions are read here, before a tween or drag has moved anything, because Rest puts the
// objects back to exactly these values.
void Level044M::Awake() {
  if (engine::Button* b = CoinButton().Get()) Subscribe(b->onClick, [this] { OnClickCoin(); });
  SetShown(coin, false);
  screen::SetButtonEnabled(CoinButton(), false);  // clickable once it has dropped
  if (engine::Button* b = washerBtn.Get()) Subscribe(b->onClick, [this] { OnClickWasher(); });
  washerStartPos = screen::AnchoredOf(washer.Get());
  if (engine::Button* b = stopWasherBtn.Get()) Subscribe(b->onClick, [this] { OnClickStopWasher(); });
  ShowButton(stopWasherBtn, false);
  if (engine::Button* b = runningWasherBtn.Get()) Subscribe(b->onClick, [this] { OnClickRunningWasher(); });
  ShowButton(runningWasherBtn, false);
  lineStartPos = screen::AnchoredOf(ObjectOf(lineBtn));
  if (engine::Button* b = lineBtn.Get()) Subscribe(b->onClick, [this] { OnClickLine(); });
  screen::SetButtonEnabled(lineBtn, false);
  cutDownPower = false;
  // One point is pushed per list entry, even for an empty reference, so the same index means the
  // same item in both lists. Clearing first keeps that true if Awake runs again.
  closthStartPoints.clear();
  for (const ObjectRef& c : clothes) closthStartPoints.push_back(screen::AnchoredOf(c.Get()));
  index = 0;
  coinStartPos = screen::AnchoredOf(coin.Get());
}

// Accepts a swipe only when it is almost exactly horizontal and to the left. The unit swipe minus
// (-1, 0) must have a squared length below 1e-10: (-20, 0) gives 0 and passes, while (-20, 1)
// gives about 0.0025 and is refused. The frame's movement must also exceed 10 units, which filters
// out small jitters.
void Level044M::OnDrag(const engine::Gesture& gesture) {
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element || element != washer.Get() || passed) return;
  screen::SetInteractable(washerBtn, false);
  // The library reports the swipe vector at the end of a swipe; during the drag this frame's
  // movement is the direction.
  const engine::Vector2 swipe =
      gesture.swipeVector.SqrMagnitude() > 0.0f ? gesture.swipeVector : gesture.deltaPosition;
  if (gesture.deltaPosition.Magnitude() <= kSwipeMovement || swipe.SqrMagnitude() == 0.0f) return;
  const engine::Vector2 direction = swipe.Normalized() - engine::Vector2{-1.0f, 0.0f};
  if (direction.SqrMagnitude() >= 1e-10f) return;
  // Dragging is switched off before the slide, or the finger and the tween would both move the
  // washer. Rest switches it on again.
  screen::SetDragComponent(element, false);
  engine::Log::Info("滑动");
  engine::tween::AnchorPosX(*element->GetRectTransform(), kWasherX, 0.3f)->OnComplete(Guarded([this] {
    // The cable becomes clickable once the washer has arrived; the washer itself takes clicks
    // again 0.2 s later.
    screen::SetButtonEnabled(lineBtn, true);
    AfterTimer(0.2, [this] { screen::SetInteractable(washerBtn, true); });
  }));
}

// The cable is locked at the first click, so it cannot be pulled twice. The power counts as cut
// when the 0.2 s pull ends, not at the click.
void Level044M::OnClickLine() {
  engine::GameObject* line = ObjectOf(lineBtn);
  if (!line || passed) return;
  screen::SetInteractable(lineBtn, false);
  engine::tween::AnchorPosX(*line->GetRectTransform(), kCableX, 0.2f)->OnComplete(Guarded([this] {
    cutDownPower = true;
    screen::SetInteractable(washerBtn, true);
    // A touch target that is off means OnClickWasher has already opened the washer, so the running
    // picture must be swapped for the stopped one here. If it is still closed, OnClickWasher picks
    // the right one later.
    if (!screen::TouchTarget(ObjectOf(washerBtn))) {
      ShowButton(runningWasherBtn, false);
      ShowButton(stopWasherBtn, true);
    }
  }));
}

// Turning the touch target off also serves as the record that the washer was opened, which
// OnClickLine reads.
void Level044M::OnClickWasher() {
  if (passed) return;
  screen::SetTouchTarget(ObjectOf(washerBtn), false);
  ShowButton(cutDownPower ? stopWasherBtn : runningWasherBtn, true);
}

void Level044M::OnClickRunningWasher() {
  if (reset || passed) return;
  screen::SetInteractable(runningWasherBtn, false);
  ShowWrong();
}

// Brings out one item per click, with item 0 last. With three clothes, the first click raises
// index to 1 and shows item 1, the second shows item 2, and the third finds 2 < 2 false, returns
// index to 0 and shows item 0 with the coin. With a single item the first click already drops the
// coin.
void Level044M::OnClickStopWasher() {
  if (reset || passed) return;
  engine::GameObject* stop = ObjectOf(stopWasherBtn);
  if (!stop || clothes.empty()) return;
  const engine::Vector3 at = stop->GetTransform().Position();
  if (index < static_cast<int>(clothes.size()) - 1) {
    ++index;
    ShowClothe(at, index, false);
    return;
  }
  screen::SetInteractable(stopWasherBtn, false);
  index = 0;
  ShowClothe(at, 0, true);
}

// Starts the item at half size on the washer and lets it grow and fly to its recorded place
// together in 0.4 s. The start is a world position, the destination an anchored one.
void Level044M::ShowClothe(engine::Vector3 at, int n, bool dropCoin) {
  if (n < 0 || n >= static_cast<int>(clothes.size())) return;
  engine::GameObject* item = clothes[n].Get();
  if (!item) return;
  item->GetTransform().SetPosition(at);
  item->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  item->SetActive(true);
  engine::tween::Scale(item->GetTransform(), 1.0f, 0.4f);
  const engine::Vector2 to =
      static_cast<size_t>(n) < closthStartPoints.size() ? closthStartPoints[n] : engine::Vector2{};
  auto move = engine::tween::AnchorPos(*item->GetRectTransform(), to, 0.4f);
  if (dropCoin) move->OnComplete(Guarded([this] { DropCoin(); }));
}

// index is 0 again by now, so the coin starts where item 0 landed. It falls 100 units, for example
// from y = 40 to y = -60, and takes clicks only after landing.
void Level044M::DropCoin() {
  engine::GameObject* c = coin.Get();
  if (!c || reset) return;
  if (index >= 0 && index < static_cast<int>(clothes.size()))
    if (engine::GameObject* item = clothes[index].Get())
      c->GetTransform().SetPosition(item->GetTransform().Position());
  c->SetActive(true);
  engine::RectTransform* rect = c->GetRectTransform();
  engine::tween::AnchorPosY(*rect, rect->anchoredPosition.y - 100.0f, 0.5f)->OnComplete(Guarded([this] {
    screen::SetButtonEnabled(CoinButton(), true);
  }));
}

void Level044M::OnClickCoin() {
  if (reset || passed) return;
  screen::SetInteractable(CoinButton(), false);
  Succeed();
}

void Level044M::Succeed() {
  if (reset || passed) return;
  passed = true;  // a second coin click meets this guard while the indicator fills
  auto done = [this] { AfterRoutine(0.5f, [this] { showCorrect(); }); };
  engine::Image* fill = rightImg.Get();
  // Without an indicator image the fill is skipped, but the 0.5 s wait before success stays.
  if (!fill) return done();
  engine::tween::FillAmount(*fill, 1.0f, 0.2f)->OnComplete(Guarded(done));
}

void Level044M::ShowWrong() {
  if (passed || reset) return;
  FlashAndRestore(Wrong, kWrongSeconds, Delay::Routine, [this] { Rest(); });
}

// Tweens are killed before positions are written, since one still running would move the object
// away again.
void Level044M::Rest() {
  reset = false;
  SetShown(Wrong, false);
  for (size_t i = 0; i < clothes.size(); ++i) {
    engine::GameObject* item = clothes[i].Get();
    if (!item) continue;
    engine::tween::Kill(engine::ObjectHandle(&item->GetTransform()));
    if (i < closthStartPoints.size()) screen::SetAnchored(item, closthStartPoints[i]);
    item->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    item->SetActive(false);
  }
  index = 0;
  if (engine::GameObject* c = coin.Get()) engine::tween::Kill(engine::ObjectHandle(&c->GetTransform()));
  screen::SetAnchored(coin.Get(), coinStartPos);
  SetShown(coin, false);
  // Enabled and interactable are separate switches: the coin goes back to disabled but
  // interactable, so DropCoin needs to flip just the first. The cable below follows the same
  // pattern with OnDrag.
  screen::SetButtonEnabled(CoinButton(), false);
  screen::SetInteractable(CoinButton(), true);
  if (engine::GameObject* w = washer.Get()) engine::tween::Kill(engine::ObjectHandle(&w->GetTransform()));
  screen::SetAnchored(washer.Get(), washerStartPos);
  if (engine::GameObject* line = ObjectOf(lineBtn))
    engine::tween::Kill(engine::ObjectHandle(&line->GetTransform()));
  screen::SetAnchored(ObjectOf(lineBtn), lineStartPos);
  screen::SetButtonEnabled(lineBtn, false);
  screen::SetInteractable(lineBtn, true);
  cutDownPower = false;
  screen::SetInteractable(washerBtn, true);
  ShowButton(stopWasherBtn, false);
  ShowButton(runningWasherBtn, false);
  screen::SetInteractable(stopWasherBtn, true);
  screen::SetInteractable(runningWasherBtn, true);
  screen::SetDragComponent(washer.Get(), true);
  // Marks the washer as unopened; otherwise the next cable pull would show the stopped washer
  // before anyone opened it.
  screen::SetTouchTarget(ObjectOf(washerBtn), true);
}

// rightImg is not demanded because Succeed works without it. The start positions are left out
// because Awake computes them.
void Level044M::Register(engine::TypeBuilder<Level044M>& t) {
  t.Check([](const Level044M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "washer", c.washer);
    Need(out, "washerBtn", c.washerBtn);
    Need(out, "stopWasherBtn", c.stopWasherBtn);
    Need(out, "runningWasherBtn", c.runningWasherBtn);
    Need(out, "lineBtn", c.lineBtn);
    Need(out, "coin", c.coin);
    Need(out, "Wrong", c.Wrong);
    if (c.clothes.empty()) out("clothes", "must list the clothes in the washer");
  });
  RegisterBase(t, "", "isRest");
  t.Field("washer", &Level044M::washer)
      .Field("clothes", &Level044M::clothes)
      .Field("index", &Level044M::index);
  t.Field("washerBtn", &Level044M::washerBtn).Field("stopWasherBtn", &Level044M::stopWasherBtn);
  t.Field("runningWasherBtn", &Level044M::runningWasherBtn).Field("lineBtn", &Level044M::lineBtn);
  t.Field("coin", &Level044M::coin).Field("cutDownPower", &Level044M::cutDownPower);
  t.Field("Wrong", &Level044M::Wrong).Field("rightImg", &Level044M::rightImg);
  t.Method("OnDrag", &Level044M::OnDrag)
      .Method("OnClickWasher", &Level044M::OnClickWasher)
      .Method("OnClickLine", &Level044M::OnClickLine)
      .Method("OnClickRunningWasher", &Level044M::OnClickRunningWasher)
      .Method("OnClickStopWasher", &Level044M::OnClickStopWasher)
      .Method("OnClickCoin", &Level044M::OnClickCoin)
      .Method("ShowWrong", &Level044M::ShowWrong)
      .Method("Rest", &Level044M::Rest);
}

}  // namespace game
