/*
 * Spends a numeric budget one swipe at a time. OnSwipe raises isSwipe; FadeColor or ToLength takes
 * it through TakeSwipe, changes the look, lowers swipeNum and calls Finish, which does nothing
 * until the budget is low enough. Both consumers share the flag and the budget, so one swipe feeds
 * only the first of them to be called.
 */
#include "game/toolkit/SwipeAction.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/shell/services/VibratorManager.h"

namespace game {

// Clearing the flag makes a second consumer call after the same swipe do nothing. With the budget
// at 0 or below, the flag is left as it is.
bool SwipeAction::TakeSwipe() {
  if (swipeNum <= 0.0f || !isSwipe) return false;
  isSwipe = false;
  return true;
}

void SwipeAction::Finish() {
  // A range rather than an equality, because steps of 7 miss 50: from 200, 21 swipes leave 53 and
  // the 22nd leaves 46.
  if (swipeNum > kDoneAt) return;
  VibratorManager::Trigger(GetEngine(), 4);
  if (engine::GameObject* d = disappear.Get()) d->SetActive(false);
  if (engine::GameObject* a = appear.Get()) a->SetActive(true);
}

void SwipeAction::FadeColor() {
  if (!TakeSwipe()) return;
  // Tested before the spend, so from 200 every second swipe passes: the first sets alpha 1, the
  // third 190 / 200 = 0.95. The second test keeps the division below away from zero.
  if (std::fmod(swipeNum, 10.0f) == 0.0f && tolalSwipeNum > 0.0f) {
    if (engine::GameObject* d = disappear.Get()) {
      if (auto* g = d->GetComponent<engine::Graphic>())
        g->color = engine::Color{1, 1, 1, swipeNum / tolalSwipeNum};
    }
  }
  swipeNum -= 5.0f;
  Finish();
}

void SwipeAction::ToLength(engine::GameObject* image) {
  if (!TakeSwipe()) return;
  auto lift = [](engine::GameObject* go, float by) {
    if (!go) return;
    engine::Transform& t = go->GetTransform();
    t.SetPosition(t.Position() + engine::Vector3{0.0f, by, 0.0f});
  };
  lift(move.Get(), 5.0f);
  if (image) {
    lift(image, 3.0f);
    engine::Transform& t = image->GetTransform();
    engine::Vector3 s = t.LocalScale();
    s.y += 0.05f;
    t.SetLocalScale(s);
  } else if (!_loggedNoImage) {
    // Only the warning is limited to once; a swipe without a rectangle still lifts `move` and
    // spends its 7.
    _loggedNoImage = true;
    engine::Log::Warning("SwipeAction on " + GetGameObject().Name() +
                         ": ToLength needs a rectangle as its \"arg\"");
  }
  swipeNum -= 7.0f;
  Finish();
}

void SwipeAction::Register(engine::TypeBuilder<SwipeAction>& t) {
  t.Check([](const SwipeAction& s, const engine::TypeInfo::Reporter& report) {
    if (!s.disappear.Get()) report("disappear", "needs the object that the swipes take away");
    if (s.tolalSwipeNum <= 0.0f) report("tolalSwipeNum", "the full budget must be above 0");
  });
  t.Field("disappear", &SwipeAction::disappear)
      .Field("appear", &SwipeAction::appear)
      .Field("move", &SwipeAction::move)
      .Field("swipeNum", &SwipeAction::swipeNum)
      .Field("tolalSwipeNum", &SwipeAction::tolalSwipeNum)
      .Field("isSwipe", &SwipeAction::isSwipe);
  t.Method("OnSwipe", &SwipeAction::OnSwipe)
      .Method("FadeColor", &SwipeAction::FadeColor)
      .Method("ToLength", &SwipeAction::ToLength);
}

}  // namespace game
