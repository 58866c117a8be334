/*
 * Moves coins from drag gestures into a bank and checks a typed number. DragCoin starts the flight
 * into the slot, Swallowed hides the coin and shakes the bank, and the end of the shake raises
 * `count` and may set `isBreak`. A coin's drag component doubles as its state: switched off, it
 * means the coin is already committed to the bank, and both drag handlers respect that. OnClickBtn
 * needs `isBreak` as well as the right text, and Rest undoes all of this for another try.
 */
#include "game/levels/Level041M.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/levels/ScreenSpace.h"

namespace game {

namespace {
// For two spaces, "15" and a newline, the first kept index is 2 and the last 3, so 3 - 2 + 1 = 2
// characters remain. Blanks inside the text stay; empty or all-blank text gives an empty string.
std::string Trimmed(const std::string& s) {
  const char* space = " \t\r\n\f\v";
  const size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}
}  // namespace

void Level041M::Awake() {
  if (engine::Button* ok = okBtn.Get()) Subscribe(ok->onClick, [this] { OnClickBtn(); });
  startAnchoredPositions.clear();
  // One entry per listed coin, in the same order, because DragCoinUp and Rest look positions up by
  // the coin's index.
  for (const ObjectRef& coin : coins) startAnchoredPositions.push_back(screen::AnchoredOf(coin.Get()));
  count = 0;
  isBreak = false;
}

// Returns -1 for an element that is not a listed coin; the drag handlers use this as their coin
// test.
int Level041M::IndexOf(const engine::GameObject* element) const {
  for (size_t i = 0; i < coins.size(); ++i)
    if (coins[i].Get() == element) return static_cast<int>(i);
  return -1;
}

void Level041M::DragCoin(const engine::Gesture& gesture) {
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element) return;
  engine::Log::Info(element->Name());
  // Only coins are swallowed: a finger that strays onto the bank or the field moves nothing.
  if (IndexOf(element) < 0 || !screen::DragComponent(element)) return;
  engine::RectTransform* a = element->GetRectTransform();
  engine::RectTransform* bank = screen::Rect(pingBank);
  engine::RectTransform* inlet = inletRect.Get();
  if (!a || !bank || !inlet) return;
  if (!screen::CalculateIsCrossing(*a, *bank, a->sizeDelta.y / 2.0f)) return;
  // Switched off before the flight starts, so further drag events cannot start a second flight and
  // count the coin twice, and a release does not send it back.
  screen::SetDragComponent(element, false);
  // The callback runs half a second later, so it holds a handle and looks the coin up again
  // instead of keeping the raw pointer.
  engine::Handle<engine::GameObject> coin(element);
  engine::tween::AnchorPos(*a, inlet->anchoredPosition, kFlySeconds)->OnComplete(Guarded([this, coin] {
    if (engine::GameObject* c = coin.Get()) Swallowed(c);
  }));
}

// The coin disappears first, but it counts only when the bank's 0.2 s shake ends. An answer given
// during the last shake therefore still finds the bank whole.
void Level041M::Swallowed(engine::GameObject* coin) {
  coin->SetActive(false);
  engine::GameObject* bank = pingBank.Get();
  if (!bank) return;
  engine::tween::ShakeScale(bank->GetTransform(), 0.2f, {0.2f, 0.2f, 0.2f}, 1, 1.0f, true)
      ->OnComplete(Guarded([this] {
        if (reset) return;  // a coin that landed during a restore is back outside
        ++count;
        // Compares with the length of the list, whereas the typed answer is compared with
        // `realCount`; the list must hold that many coins for the two to agree.
        if (count >= static_cast<int>(coins.size())) {
          SetShown(pingBank, false);
          SetShown(breakPingBank, true);
          isBreak = true;
        }
      }));
}

void Level041M::DragCoinUp(const engine::Gesture& gesture) {
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element) return;
  engine::Vector2 target{0.0f, 0.0f};
  for (size_t i = 0; i < coins.size(); ++i) {
    std::ostringstream line;
    line << "pickObj" << element->Name();
    engine::Log::Info(line.str());
    if (coins[i].Get() == element) {
      // The match is by identity, so the target is this coin's own recorded start. An element
      // outside the list keeps the target (0, 0).
      target = i < startAnchoredPositions.size() ? startAnchoredPositions[i] : target;
      break;
    }
  }
  // A swallowed coin is already on its way into the bank.
  if (IndexOf(element) >= 0 && !screen::DragComponent(element)) return;
  engine::RectTransform* rect = element->GetRectTransform();
  if (!rect) return;
  // The coin cannot be picked up again while it flies back; touch returns when the flight ends.
  screen::SetTouchTarget(element, false);
  engine::Handle<engine::GameObject> held(element);
  engine::tween::AnchorPos(*rect, target, kFlySeconds)->OnComplete(Guarded([held] {
    screen::SetTouchTarget(held.Get(), true);
  }));
}

void Level041M::OnClickBtn() {
  if (reset || passed) return;
  const engine::InputField* field = inputField.Get();
  const std::string typed = field ? Trimmed(field->GetText()) : std::string();
  // This is a comparison of text, not of numbers: "15" with blanks around it matches, "015" does
  // not.
  if (typed == std::to_string(realCount) && isBreak) {
    // Disabled before the success step, so a second press does not reach it.
    screen::SetInteractable(okBtn, false);
    ShowOk();
    return;
  }
  ShowWrong();
}

void Level041M::ShowWrong() {
  if (passed || reset) return;
  FlashAndRestore(Wrong, kWrongSeconds, Delay::Routine, [this] { Rest(); });
}

// Puts the whole puzzle back to its starting state, whether a coin is lying loose, in flight or
// already hidden.
void Level041M::Rest() {
  for (size_t i = 0; i < coins.size(); ++i) {
    engine::GameObject* coin = coins[i].Get();
    if (!coin) continue;
    // Running tweens are stopped before the position is set; one left alive would pull the coin
    // away again.
    engine::tween::Kill(engine::ObjectHandle(&coin->GetTransform()));
    coin->SetActive(true);
    if (i < startAnchoredPositions.size()) screen::SetAnchored(coin, startAnchoredPositions[i]);
    screen::SetDragComponent(coin, true);
    // Needed even for coins that were not swallowed: DragCoinUp turns touch off for the return
    // flight, and a flight stopped above may not reach the callback that turns it on.
    screen::SetTouchTarget(coin, true);
  }
  count = 0;
  SetShown(breakPingBank, false);
  SetShown(pingBank, true);
  SetShown(Wrong, false);
  // With `count` back at 0 and this cleared, all the coins must be swallowed again before an
  // answer can be right.
  isBreak = false;
  if (engine::InputField* field = inputField.Get()) field->SetText("");
}

void Level041M::Register(engine::TypeBuilder<Level041M>& t) {
  t.Check([](const Level041M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "inputField", c.inputField);
    Need(out, "okBtn", c.okBtn);
    Need(out, "pingBank", c.pingBank);
    Need(out, "breakPingBank", c.breakPingBank);
    Need(out, "inletRect", c.inletRect);
    Need(out, "Wrong", c.Wrong);
    // Only a listed coin can be swallowed, so with an empty list the bank could not break and no
    // answer would be accepted.
    if (c.coins.empty()) out("coins", "must list the coins");
  });
  RegisterBase(t, "", "isRest");
  t.Field("inputField", &Level041M::inputField).Field("okBtn", &Level041M::okBtn);
  t.Field("pingBank", &Level041M::pingBank).Field("breakPingBank", &Level041M::breakPingBank);
  t.Field("inletRect", &Level041M::inletRect).Field("count", &Level041M::count);
  t.Field("isBreak", &Level041M::isBreak).Field("Wrong", &Level041M::Wrong).Field("coins", &Level041M::coins);
  t.Method("DragCoin", &Level041M::DragCoin)
      .Method("DragCoinUp", &Level041M::DragCoinUp)
      .Method("OnClickBtn", &Level041M::OnClickBtn)
      .Method("ShowWrong", &Level041M::ShowWrong)
      .Method("Rest", &Level041M::Rest);
}

}  // namespace game
