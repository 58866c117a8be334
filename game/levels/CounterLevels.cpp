/*
 * Implements three kinds of number and fill puzzle. The counter levels share their buttons' logic
 * and leave only the test of the answer to IsAnswer; Level40B keeps its own dial and wires its own
 * buttons; Level034 fills an image by elapsed time. Handlers change the value first and redraw it
 * after, and a right answer ends in showCorrect. `passed`, or `isLock` in Level40B, makes later
 * input do nothing.
 */
#include "game/levels/CounterLevels.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Counters ------------------------------------------------------------------------------

void CounterLevel::Show() {
  if (engine::Text* text = numText.Get()) text->text = std::to_string(num);
}

void CounterLevel::addNum() {
  if (passed) return;
  // Stops at the limit instead of wrapping as Level40B does: at 99 another add leaves 99.
  if (num < kMax) num += 1;
  Show();
}

void CounterLevel::subNum() {
  if (passed) return;
  if (num > 0) num -= 1;
  Show();
}

void CounterLevel::cleanNum() {
  if (passed) return;
  num = 0;
  Show();
}

// A wrong answer leaves `num` alone, so the player goes on from the same value after the flash.
void CounterLevel::checkNum() {
  if (passed) return;
  if (IsAnswer()) {
    showCorrect();
    return;
  }
  FlashOnly(Error, kErrorSeconds, Delay::Routine);
}

// Adds the drag to the shared counter set. IsAnswer needs both: 9 without a drag counts as wrong,
// and the drag may come before or after the counting.
void Level036::Register(engine::TypeBuilder<Level036>& t) {
  RegisterCounter(t);
  t.Field("playerBeDrag", &Level036::playerBeDrag);
  t.Method("dragPlayer", &Level036::dragPlayer);
}

// Level40B ------------------------------------------------------------------------------

void Level40B::Awake() {
  struct Wire {
    engine::Handle<engine::Button>* button;
    void (Level40B::*handler)();
  };
  // The table points at the handle members themselves and pairs each with its handler, so one loop
  // can treat all four buttons alike.
  const Wire wires[] = {{&addBtn, &Level40B::OnAdd},
                        {&subBtn, &Level40B::OnSub},
                        {&confirmBtn, &Level40B::OnConfirm},
                        {&clearBtn, &Level40B::OnClear}};
  for (const Wire& w : wires) {
    engine::Button* button = w.button->Get();
    if (!button) continue;
    // Clearing comes before subscribing; in the other order it would remove the handler just
    // added.
    button->onClick.RemoveAllListeners();
    // The listener belongs to this script: a button that outlives it never calls into it.
    Subscribe(button->onClick, [this, handler = w.handler] { (this->*handler)(); });
  }
  Show();
}

void Level40B::Show() {
  if (engine::Text* text = NumText.Get()) text->text = std::to_string(num);
}

void Level40B::OnAdd() {
  if (isLock) return;
  // The dial runs through 0 to 99 in a circle, so from its start at 1 the answer 87 is 86 adds or
  // 14 subtracts away.
  num = num >= 99 ? 0 : num + 1;
  Show();
}

void Level40B::OnSub() {
  if (isLock) return;
  num = num <= 0 ? 99 : num - 1;
  Show();
}

void Level40B::OnClear() {
  if (isLock) return;
  num = 1;
  Show();
}

void Level40B::OnConfirm() {
  if (isLock) return;
  // Locks before the comparison, so no press can change the number while `Wrong` is showing. A
  // right answer returns with the lock still on, which keeps the dial at 87.
  isLock = true;
  if (num == kAnswer) {
    showCorrect();
    return;
  }
  // The callback unlocks last, once the dial is back at 1 and redrawn.
  FlashAndRestore(Wrong, kWrongSeconds, Delay::Timer, [this] {
    num = 1;
    Show();
    isLock = false;
  });
}

void Level40B::Register(engine::TypeBuilder<Level40B>& t) {
  t.Check([](const Level40B& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "addBtn", c.addBtn);
    Need(out, "subBtn", c.subBtn);
    Need(out, "confirmBtn", c.confirmBtn);
    Need(out, "clearBtn", c.clearBtn);
    Need(out, "NumText", c.NumText);
    Need(out, "Wrong", c.Wrong);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("addBtn", &Level40B::addBtn).Field("subBtn", &Level40B::subBtn);
  t.Field("confirmBtn", &Level40B::confirmBtn).Field("clearBtn", &Level40B::clearBtn);
  t.Field("NumText", &Level40B::NumText).Field("Wrong", &Level40B::Wrong);
  t.Field("num", &Level40B::num).Field("isLock", &Level40B::isLock);
}

// Level034 ------------------------------------------------------------------------------

void Level034::Awake() {
  // Starts from what the image already shows, replacing any value the field was given. Without an
  // image the field's value stands.
  if (engine::Image* image = red.Get()) fill = image->fillAmount;
}

void Level034::onTap() {
  if (passed) return;
  // One call adds one frame's time, so the fill follows real time only if onTap is called on every
  // frame of a press. From empty that takes a second in total, for example 50 calls at 0.02 s.
  fill += GetTime().DeltaTime();
  // Only the image is capped at 1; `fill` itself may pass it by part of a frame, which is why the
  // test below uses >=.
  if (engine::Image* image = red.Get()) image->fillAmount = std::min(fill, 1.0f);
  if (fill >= 1.0f) showCorrect();
}

void Level034::Register(engine::TypeBuilder<Level034>& t) {
  t.Check([](const Level034& c, const engine::TypeInfo::Reporter& out) { Need(out, "red", c.red); });
  RegisterBase(t, "isPassed", "");
  t.Field("red", &Level034::red).Field("fill", &Level034::fill);
  t.Method("onTap", &Level034::onTap);
}

}  // namespace game
