/*
 * Gives level scripts their common path to success, their wrong-move sequences and their way home
 * for dragged objects. Success ends in showCorrect, which hands over to the CorrectManager on the
 * same object. The wrong forms show a mark and pass the closing step to a timer, a routine or a
 * tween. The return tweens look up `_starts`, so Remember has to run before an object moves. Timer
 * and tween callbacks test a handle first because they can outlive the script.
 */
#include "game/levels/LevelScript.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TimerService.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/DelayToInvoke.h"
#include "game/shell/LevelSet.h"

namespace game {

// There is no test of `passed` here: ShowOk sets the flag beforehand and still needs this call to
// reach the manager.
void LevelScript::showCorrect() {
  passed = true;
  if (auto* manager = GetComponent<CorrectManager>()) manager->passLevel();
}

void LevelScript::ShowOk() {
  if (reset || passed) return;
  // Set before the wait, so a second call within the 0.5 s is ignored.
  passed = true;
  AfterRoutine(0.5f, [this] { showCorrect(); });
}

float LevelScript::Distance2D(const engine::GameObject* a, const engine::GameObject* b) {
  // Infinity makes a "near enough" test fail when an object is missing. Otherwise z is left out:
  // (0, 0, 5) and (3, 4, 9) are 5 apart.
  if (!a || !b) return std::numeric_limits<float>::infinity();
  return engine::Vector2::Distance(a->GetTransform().Position().XY(), b->GetTransform().Position().XY());
}

void LevelScript::SetShown(const ObjectRef& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

bool LevelScript::IsShown(const ObjectRef& object) {
  const engine::GameObject* go = object.Get();
  return go && go->ActiveSelf();
}

void LevelScript::AfterTimer(double seconds, std::function<void()> action) {
  // Owner-less on purpose: the callback runs even when the level copy has gone, and then the
  // handle reads empty and nothing happens.
  engine::Handle<LevelScript> self(this);
  GetEngine().Timers().After(seconds, [self, action = std::move(action)] {
    if (self.Get() && action) action();
  });
}

// `action` often captures a bare `this`, so the handle has to be tested before it is called.
std::function<void()> LevelScript::Guarded(std::function<void()> action) {
  engine::Handle<LevelScript> self(this);
  return [self, action = std::move(action)] {
    if (self.Get() && action) action();
  };
}

void LevelScript::AfterRoutine(float seconds, std::function<void()> action) {
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(std::move(action), seconds));
}

void LevelScript::FlashOnly(const ObjectRef& mark, float seconds, Delay delay) {
  SetShown(mark, true);
  auto hide = [mark] { SetShown(mark, false); };
  if (delay == Delay::Timer) {
    AfterTimer(seconds, hide);
  } else {
    AfterRoutine(seconds, hide);
  }
}

void LevelScript::FlashAndRestore(const ObjectRef& mark, float seconds, Delay delay,
                                  std::function<void()> restore) {
  reset = true;
  SetShown(mark, true);
  auto done = [this, mark, restore = std::move(restore)] {
    SetShown(mark, false);
    // `restore` runs with `reset` still set, so a ShowOk() called from it would be ignored.
    // PopAndRestore clears the flag first.
    if (restore) restore();
    reset = false;
  };
  if (delay == Delay::Timer) {
    AfterTimer(seconds, std::move(done));
  } else {
    AfterRoutine(seconds, std::move(done));
  }
}

void LevelScript::PopAndRestore(const ObjectRef& mark, engine::Vector3 position,
                                std::function<void()> restore) {
  if (passed) return;
  reset = true;
  engine::GameObject* go = mark.Get();
  if (!go) {
    reset = false;
    if (restore) restore();
    return;
  }
  go->GetTransform().SetPosition(position);
  go->SetActive(true);
  // A mark used before was left at full size, so it has to go back to zero for the growth to show
  // again.
  go->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  engine::tween::Scale(go->GetTransform(), 1.0f, 0.5f)
      ->OnComplete(Guarded([this, mark, restore = std::move(restore)] {
        reset = false;
        if (restore) restore();
        SetShown(mark, false);
      }));
}

void LevelScript::FlashAndRebuild(const ObjectRef& mark) {
  reset = true;
  engine::Log::Info("游戏结束");
  SetShown(mark, true);
  // Only the direct parent is searched. Without a LevelSet there, the mark still hides and the
  // flag clears, but nothing is rebuilt.
  engine::GameObject* parent = GetGameObject().Parent();
  engine::Handle<LevelSet> levelSet(parent ? parent->GetComponent<LevelSet>() : nullptr);
  AfterTimer(1.0, [this, mark, levelSet] {
    SetShown(mark, false);
    reset = false;
    if (LevelSet* set = levelSet.Get()) {
      // Clearing may take this script's copy with it, so the mark and the flag are dealt with
      // before, and only the local `set` is used from here on.
      set->ClearGame();
      set->LoadGame();
    }
  });
}

void LevelScript::Remember(const ObjectRef& object) {
  const engine::GameObject* go = object.Get();
  if (!go) return;
  Start s{object, go->GetTransform().Position(), {}};
  if (const engine::RectTransform* rect = go->GetRectTransform()) s.anchored = rect->anchoredPosition;
  // Remembering an object again replaces its entry, so there is one start per object and the
  // lookups can stop at the first match.
  for (Start& existing : _starts)
    if (existing.object == object) {
      existing = s;
      return;
    }
  _starts.push_back(s);
}

engine::Vector3 LevelScript::StartWorld(const engine::GameObject* object) const {
  for (const Start& s : _starts)
    if (s.object.Get() == object) return s.world;
  // An object that was not remembered gives its present position, so ReturnWorld leaves it where
  // it is. A null object gives a default vector.
  return object ? object->GetTransform().Position() : engine::Vector3{};
}

engine::Vector2 LevelScript::StartAnchored(const engine::GameObject* object) const {
  for (const Start& s : _starts)
    if (s.object.Get() == object) return s.anchored;
  const engine::RectTransform* rect = object ? object->GetRectTransform() : nullptr;
  return rect ? rect->anchoredPosition : engine::Vector2{};
}

void LevelScript::ReturnWorld(const ObjectRef& object, std::function<void()> onComplete) {
  engine::GameObject* go = object.Get();
  // With the object missing, `onComplete` is dropped rather than run at once, so a caller must not
  // rely on it to clear a flag.
  if (!go) return;
  auto tween = engine::tween::Move(go->GetTransform(), StartWorld(go), kReturnSeconds);
  if (onComplete) tween->OnComplete(Guarded(std::move(onComplete)));
}

void LevelScript::ReturnAnchored(const ObjectRef& object, float seconds, std::function<void()> onComplete) {
  engine::GameObject* go = object.Get();
  engine::RectTransform* rect = go ? go->GetRectTransform() : nullptr;
  // An object without a RectTransform ends here too, and its `onComplete` does not run.
  if (!rect) return;
  auto tween = engine::tween::AnchorPos(*rect, StartAnchored(go), seconds);
  if (onComplete) tween->OnComplete(Guarded(std::move(onComplete)));
}

}  // namespace game
