/*
 * Polls the shown state of a set of objects and hands over to a coroutine once they all differ
 * from a reference. Start takes that reference from the first object, Update compares every object
 * with it and latches isCorrect, and StartReaction turns a name into one of four routines. Update
 * goes through the text of methodName, so both ways of starting a reaction share one lookup. The
 * routines wait between steps and look up the handles they use afterwards again, because an object
 * can be destroyed during a wait.
 */
#include "game/toolkit/SpecialAction.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMask.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"

namespace game {

// The strings must match the ones StartReaction compares. A value outside the enum gives "?",
// which StartReaction rejects with an error.
const char* MethodNameText(MethodName name) {
  switch (name) {
    case MethodName::ToVibrator:
      return "ToVibrator";
    case MethodName::ToMoveDisappear:
      return "ToMoveDisappear";
    case MethodName::ToMoveDisappearSingle:
      return "ToMoveDisappearSingle";
    case MethodName::ToLight:
      return "ToLight";
  }
  return "?";
}

// Both public flags are overwritten here, so values they were given earlier do not last. A first
// object that is gone is read as hidden, the same way Update reads it.
void SpecialAction::Start() {
  isCorrect = false;
  _started = true;
  const engine::GameObject* first = conditions.empty() ? nullptr : conditions[0].Get();
  isActive = first && first->ActiveSelf();
}

void SpecialAction::Update() {
  if (isCorrect || !_started) return;
  // Without this return an empty list would fall through the loop below and start the reaction at
  // once. The log flag keeps the error from repeating every frame.
  if (conditions.empty()) {
    if (!_loggedEmpty) {
      _loggedEmpty = true;
      engine::Log::Error("SpecialAction on " + GetGameObject().Name() +
                         ": conditions is empty, nothing to watch");
    }
    return;
  }
  for (const auto& h : conditions) {
    // An object that is gone counts as hidden.
    const engine::GameObject* go = h.Get();
    const bool shown = go && go->ActiveSelf();
    // One object still in the reference state is enough to keep waiting. If conditions[0] started
    // shown, isActive is true and all objects must be hidden in the same frame; one that was
    // already hidden at start counts as done.
    if (shown == isActive) return;
  }
  // Set before the start, so even a name that StartReaction refuses is tried once and not again on
  // every frame.
  isCorrect = true;
  StartReaction(MethodNameText(methodName));
}

// Builds the routine for the name and moves it into StartCoroutine. It neither reads nor sets
// isCorrect, so a direct call does not use up the reaction that Update is waiting to start.
bool SpecialAction::StartReaction(const std::string& name) {
  engine::Routine routine;
  if (name == "ToVibrator")
    routine = ToVibrator();
  else if (name == "ToMoveDisappear")
    routine = ToMoveDisappear();
  else if (name == "ToMoveDisappearSingle")
    routine = ToMoveDisappearSingle();
  else if (name == "ToLight")
    routine = ToLight();
  else {
    engine::Log::Error("SpecialAction on " + GetGameObject().Name() + ": no reaction named \"" + name + "\"");
    return false;
  }
  StartCoroutine(std::move(routine));
  return true;
}

// Both tweens last equally long, so the object reaches zero scale as it arrives. This only starts
// them; the calling routine does the waiting.
void SpecialAction::Fly(engine::GameObject& go, engine::Vector3 to) {
  engine::Transform& t = go.GetTransform();
  engine::tween::Move(t, to, kFlySeconds);
  engine::tween::Scale(t, 0.0f, kFlySeconds);
}

engine::Routine SpecialAction::ToVibrator() {
  VibratorManager::Trigger(GetEngine(), 4);
  co_await engine::WaitForSeconds(1.0f);
  FlipShown(goList);
}

engine::Routine SpecialAction::ToMoveDisappear() {
  engine::GameObject* dest = destination.Get();
  if (!dest) {
    engine::Log::Error("SpecialAction on " + GetGameObject().Name() +
                       ": ToMoveDisappear needs a destination");
    co_return;
  }
  // Read once before the loop, so all objects head for the same point even if the destination
  // moves or is destroyed meanwhile.
  const engine::Vector3 to = dest->GetTransform().Position();
  // Integer division drops the incomplete group: 12 entries give 12 / 5 * 5 = 10. Fewer than five
  // give 0, and then the destination is hidden without any flight or wait.
  const size_t moved = goList.size() / kGroup * kGroup;
  for (size_t i = 0; i < moved; ++i) {
    if (engine::GameObject* go = goList[i].Get()) Fly(*go, to);
    // Outside the `if`, so an entry whose object is gone still takes its 0.1 s slot.
    co_await engine::WaitForSeconds(kStagger);
  }
  if (engine::GameObject* d = destination.Get()) d->SetActive(false);
}

engine::Routine SpecialAction::ToMoveDisappearSingle() {
  engine::GameObject* dest = destination.Get();
  engine::GameObject* first = goList.empty() ? nullptr : goList[0].Get();
  if (!dest || !first) {
    engine::Log::Error("SpecialAction on " + GetGameObject().Name() +
                       ": ToMoveDisappearSingle needs a destination and goList[0]");
    co_return;
  }
  Fly(*first, dest->GetTransform().Position());
  // Twice the flight time, so the object has already shrunk to nothing when it is hidden.
  co_await engine::WaitForSeconds(2.0f);
  if (engine::GameObject* go = goList[0].Get()) go->SetActive(false);
}

// A missing mask is only logged: the wait and the showing of goList[1] still follow, whereas the
// two flying routines stop when an object they need is missing.
engine::Routine SpecialAction::ToLight() {
  engine::GameObject* masked = goList.empty() ? nullptr : goList[0].Get();
  engine::RectMask* mask = masked ? masked->GetComponent<engine::RectMask>() : nullptr;
  if (mask)
    mask->SetEnabled(false);
  else
    engine::Log::Error("SpecialAction on " + GetGameObject().Name() +
                       ": ToLight needs a RectMask on goList[0]");
  co_await engine::WaitForSeconds(1.0f);
  if (goList.size() > 1) {
    if (engine::GameObject* light = goList[1].Get()) light->SetActive(true);
  }
}

void SpecialAction::Register(engine::TypeBuilder<SpecialAction>& t) {
  // Reports the fields that the chosen reaction relies on, so the cases here have to follow the
  // guards in the routines. List entries are named by path, such as "conditions/2" for the third
  // one.
  t.Check([](const SpecialAction& s, const engine::TypeInfo::Reporter& report) {
    if (s.conditions.empty()) report("conditions", "needs at least one object to watch");
    for (size_t i = 0; i < s.conditions.size(); ++i)
      if (!s.conditions[i].Get()) report("conditions/" + std::to_string(i), "the watched object is missing");
    const engine::GameObject* first = s.goList.empty() ? nullptr : s.goList[0].Get();
    switch (s.methodName) {
      case MethodName::ToVibrator:
        break;
      case MethodName::ToMoveDisappear:
        if (!s.destination.Get())
          report("destination", "ToMoveDisappear needs the destination the objects fly to");
        break;
      case MethodName::ToMoveDisappearSingle:
        if (!s.destination.Get())
          report("destination", "ToMoveDisappearSingle needs the destination the object flies to");
        if (!first) report("goList", "ToMoveDisappearSingle needs the object to fly as goList[0]");
        break;
      case MethodName::ToLight:
        if (!first || !first->GetComponent<engine::RectMask>())
          report("goList/0", "ToLight needs an object with a RectMask as goList[0]");
        // ToLight passes over a missing goList[1] without logging it, so this report is what makes
        // the gap visible.
        if (s.goList.size() < 2 || !s.goList[1].Get())
          report("goList", "ToLight needs the object it shows as goList[1]");
        break;
    }
  });
  t.Field("conditions", &SpecialAction::conditions)
      .Field("goList", &SpecialAction::goList)
      .Field("destination", &SpecialAction::destination)
      .Field("methodName", &SpecialAction::methodName)
      .Field("isActive", &SpecialAction::isActive)
      .Field("isCorrect", &SpecialAction::isCorrect);
}

}  // namespace game
