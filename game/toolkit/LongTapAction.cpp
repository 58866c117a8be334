/*
 * A per-frame touch handler drives a two-level countdown: `timer` runs through one second and
 * `temp` counts the whole seconds. Reaching zero latches `isCorrect`, after which both touch
 * handlers ignore further input.
 */
#include "game/toolkit/LongTapAction.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"

namespace game {

void LongTapAction::Start() {
  temp = longTime;
  Show(longTime);
}

void LongTapAction::Show(int seconds) {
  if (engine::Text* label = text.Get()) label->text = std::to_string(seconds);
}

void LongTapAction::OnTouchOver() {
  if (isCorrect) return;
  timer -= GetTime().DeltaTime();
  if (timer > 0.0f) return;
  engine::Log::Info("Timer1 is up !!!");
  // The overshoot is dropped, not carried over. With `longTime` 3 the label goes 3, 2, 1, 0, each
  // step lasting one second plus part of a frame.
  timer = 1.0f;
  --temp;
  Show(temp);
  if (temp == 0) {
    // Must be set before the call, because ToConvertAction does nothing until the answer is
    // confirmed.
    isCorrect = true;
    ToConvertAction();
  }
}

void LongTapAction::OnTouchExit() {
  if (isCorrect) return;
  temp = longTime;
  Show(longTime);
}

void LongTapAction::ToConvertAction() {
  if (!isCorrect) return;
  VibratorManager::Trigger(GetEngine(), 4);
  FlipShown(goList);
}

void LongTapAction::Register(engine::TypeBuilder<LongTapAction>& t) {
  t.Field("longTime", &LongTapAction::longTime)
      .Field("text", &LongTapAction::text)
      .Field("goList", &LongTapAction::goList)
      .Field("isCorrect", &LongTapAction::isCorrect)
      .Field("timer", &LongTapAction::timer)
      .Field("temp", &LongTapAction::temp);
  t.Method("OnTouchOver", &LongTapAction::OnTouchOver)
      .Method("OnTouchExit", &LongTapAction::OnTouchExit)
      .Method("ToConvertAction", &LongTapAction::ToConvertAction);
}

}  // namespace game
