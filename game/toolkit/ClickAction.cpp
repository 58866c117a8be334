/*
 * Runs a counter or clock puzzle from button taps. The counter lives only in the label's text: a
 * step parses it, writes the next number and sets isCorrect. Each counter step clears isCorrect
 * first, so a right value counts only until the next step. ToConvertAction then uses up isCorrect
 * and latches flag, which sends later confirmations down the wrong-answer path.
 */
#include "game/toolkit/ClickAction.h"

#include <charconv>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/shell/services/VibratorManager.h"
#include "game/shell/DelayToInvoke.h"
#include "game/toolkit/DeviceClock.h"

namespace game {

namespace {

// Accepts only text that is a number from end to end: "12" and "-3" pass, while "12a", " 5" and
// "+5" fail.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// 13..23 read as 1..11; 0 and 12 stay.
int To12Hour(int h) { return h >= 13 ? h - 12 : h; }

std::string TextOf(const std::vector<engine::Handle<engine::Text>>& texts, size_t i) {
  if (i >= texts.size()) return {};
  const engine::Text* t = texts[i].Get();
  return t ? t->text : std::string();
}

}  // namespace

// Overwrites whatever the scene stored for isCorrect and the label, but leaves flag as loaded.
void ClickAction::Awake() {
  isCorrect = false;
  if (engine::Text* t = num.Get()) t->text = "0";
}

bool ClickAction::ReadNum(int& value) const {
  const engine::Text* t = num.Get();
  if (!t) return false;
  if (ParseInt(t->text, value)) return true;
  engine::Log::Error("ClickAction on " + GetGameObject().Name() + ": num shows \"" + t->text +
                     "\", expected a whole number");
  return false;
}

void ClickAction::WriteNum(int value) {
  if (engine::Text* t = num.Get()) t->text = std::to_string(value);
}

// From 0 the label runs 1 to 6, then 8 to 15, then back to 0, so 7 never comes up. Only the step
// from 10 to 11 is right; one more tap shows 12 and clears isCorrect.
void ClickAction::ToChangeNum() {
  isCorrect = false;
  int v = 0;
  if (!ReadNum(v)) return;
  if (v == 10) {
    WriteNum(11);
    isCorrect = true;
  } else if (v == 6) {
    WriteNum(8);
  } else if (v >= 15) {
    WriteNum(0);
  } else {
    WriteNum(v + 1);
  }
}

// Only the step from 2 to 3 is right. The count stops at 99, where a tap still clears isCorrect.
void ClickAction::ToAddNum() {
  isCorrect = false;
  int v = 0;
  if (!ReadNum(v)) return;
  if (v == 2) {
    isCorrect = true;
    WriteNum(3);
  } else if (v < 99) {
    WriteNum(v + 1);
  }
}

// Only the step from 4 down to 3 is right; at 0 the label stays as it is.
void ClickAction::ToSubNum() {
  isCorrect = false;
  int v = 0;
  if (!ReadNum(v)) return;
  if (v == 0) return;
  if (v == 4) {
    isCorrect = true;
    WriteNum(3);
  } else {
    WriteNum(v - 1);
  }
}

// Both sides are reduced to the same form before comparing. At 15:07 the device text is "03:07",
// and the digits 1 5 0 7 and 0 3 0 7 both match it. Midnight stays "00" and noon "12", so these
// two do not match each other.
void ClickAction::ToCheckTime() {
  const LocalTime now = DeviceClock::Now();
  const std::string device = TwoDigits(To12Hour(now.hour)) + ":" + TwoDigits(now.minute);

  const std::string hourDigits = TextOf(numTexts, 0) + TextOf(numTexts, 1);
  int hour = 0;
  std::string input;
  // Digits that do not make a number cannot match: they keep their text and fail below.
  if (ParseInt(hourDigits, hour))
    input = TwoDigits(To12Hour(hour));
  else
    input = hourDigits;
  input += ":" + TextOf(numTexts, 2) + TextOf(numTexts, 3);

  engine::Log::Info("Now: " + device + "\nInput: " + input);
  if (device == input)
    isCorrect = true;
  else
    Wrong();
}

void ClickAction::ToConvertAction() {
  if (!isCorrect || flag) {
    if (num.Get()) WriteNum(0);
    // Without a mark a wrong confirmation is silent, because Wrong() would still vibrate.
    if (wrong.Get()) Wrong();
    return;
  }
  VibratorManager::Trigger(GetEngine(), 4);
  for (const auto& h : goList)
    if (engine::GameObject* go = h.Get()) go->SetActive(!go->ActiveSelf());
  // Both changes keep a second tap from flipping the objects of goList back.
  isCorrect = false;
  flag = true;
}

void ClickAction::Wrong() {
  engine::GameObject* mark = wrong.Get();
  if (mark) mark->SetActive(true);
  VibratorManager::Trigger(GetEngine(), 5);
  if (!mark) return;
  // The callback holds a handle instead of the raw pointer, as the mark may be destroyed before
  // the delay ends.
  engine::Handle<engine::GameObject> h = wrong;
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [h] {
        if (engine::GameObject* go = h.Get()) go->SetActive(false);
      },
      kWrongShownSeconds));
}

void ClickAction::Register(engine::TypeBuilder<ClickAction>& t) {
  t.Field("wrong", &ClickAction::wrong)
      .Field("goList", &ClickAction::goList)
      .Field("num", &ClickAction::num)
      .Field("numTexts", &ClickAction::numTexts)
      .Field("isCorrect", &ClickAction::isCorrect)
      .Field("flag", &ClickAction::flag);
  t.Method("ToChangeNum", &ClickAction::ToChangeNum)
      .Method("ToAddNum", &ClickAction::ToAddNum)
      .Method("ToSubNum", &ClickAction::ToSubNum)
      .Method("ToCorrect", &ClickAction::ToCorrect)
      .Method("ToCheckTime", &ClickAction::ToCheckTime)
      .Method("ToConvertAction", &ClickAction::ToConvertAction)
      .Method("Wrong", &ClickAction::Wrong);
}

}  // namespace game
