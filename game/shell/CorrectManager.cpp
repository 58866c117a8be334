/*
 * Polls the two object lists each frame while armed and turns the first solved frame into the
 * success sequence. passLevel() and checkList() only raise isCorrect; Update() alone acts on it,
 * so a solve reported by a level script takes effect at the next Update(). Delayed steps that
 * touch an object hold a handle and look it up again when they fire.
 */
#include "game/shell/CorrectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/shell/DelayToInvoke.h"
#include "game/shell/IOrgUIManager.h"
#include "game/shell/LevelManager.h"

namespace game {

void CorrectManager::Register(engine::TypeBuilder<CorrectManager>& t) {
  t.Field("disappearList", &CorrectManager::disappearList)
      .Field("appearList", &CorrectManager::appearList)
      .Field("right", &CorrectManager::right)
      .Field("isCorrect", &CorrectManager::isCorrect)
      .Field("flag", &CorrectManager::flag);
  t.Method("passLevel", &CorrectManager::passLevel).Method("Right", &CorrectManager::Right);
}

void CorrectManager::passLevel() { isCorrect = true; }

void CorrectManager::checkList(const std::vector<engine::Handle<engine::GameObject>>& list, bool condition) {
  for (const auto& entry : list) {
    const engine::GameObject* go = entry.Get();
    const bool shown = go && go->ActiveSelf();
    // One entry still in the state `condition` ends the check: with condition true, {hidden,
    // shown} returns at the second entry, while {hidden, hidden} reaches the end and solves.
    if (shown == condition) return;
  }
  isCorrect = true;
}

void CorrectManager::Update() {
  if (!flag) return;
  // An empty list would pass checkList without a single test and solve the level at once, so it is
  // skipped.
  if (!disappearList.empty()) checkList(disappearList, true);
  if (!appearList.empty()) checkList(appearList, false);
  if (!isCorrect) return;

  engine::Handle<CorrectManager> self(this);
  if (right.Get()) StartCoroutine(DelayToInvoke::DelayToInvokeDo([self] {
      if (CorrectManager* m = self.Get()) m->Right();
    }, 0.5f));
  // isCorrect stays true, so without disarming here the level number would advance again every
  // frame.
  flag = false;
  IOrgUIManager::CallShowFireworks();
  if (LevelManager* levels = LevelManager::instance.Get())
    levels->Currect();
  else
    engine::Log::Error("CorrectManager on \"" + GetGameObject().Path() + "\": no LevelManager, the level number stays");
  // The mark appears at 0.5 s and hides at 1.3 s, which leaves 0.7 s before this panel.
  StartCoroutine(DelayToInvoke::DelayToInvokeDo([] { IOrgUIManager::CallShowGamePassPanel(); }, 2.0f));
}

void CorrectManager::Right() {
  engine::GameObject* mark = right.Get();
  if (!mark) return;
  mark->SetActive(true);
  engine::tween::Scale(mark->GetTransform(), engine::Vector3{1.5f, 1.5f, 0.0f}, 0.8f);
  engine::Handle<engine::GameObject> markHandle(mark);
  StartCoroutine(DelayToInvoke::DelayToInvokeDo([markHandle] {
    if (engine::GameObject* m = markHandle.Get()) m->SetActive(false);
  }, 0.8f));
}

}  // namespace game
