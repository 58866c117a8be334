/*
 * Uses its first child as a hidden template and plays on a clone of it, so a restart replaces the
 * clone and never has to undo changes. Awake() stores the template and loads the first copy;
 * RestGame() clears the current copy and loads another, and curGame names the latest one.
 */
#include "game/shell/LevelSet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/PinTips.h"

namespace game {

void LevelSet::Register(engine::TypeBuilder<LevelSet>& t) {
  t.Field("perfab", &LevelSet::perfab).Field("curGame", &LevelSet::curGame);
  t.Method("LoadGame", &LevelSet::LoadGame)
      .Method("ClearGame", &LevelSet::ClearGame)
      .Method("RestGame", &LevelSet::RestGame)
      .Method("showTip", &LevelSet::showTip);
}

void LevelSet::Awake() {
  engine::Transform& root = GetTransform();
  if (root.ChildCount() == 0) {
    engine::Log::Error("LevelSet on \"" + GetGameObject().Path() + "\": expected the playfield as the first child");
    return;
  }
  engine::GameObject& first = root.GetChild(0)->GetGameObject();
  perfab = engine::Handle<engine::GameObject>(&first);
  // Hidden before the first copy is made, so that template and copy are not on screen together.
  first.SetActive(false);
  LoadGame();
}

void LevelSet::LoadGame() {
  engine::GameObject* source = perfab.Get();
  if (!source) return;
  // Built inactive so that its components wake up at the authored pose.
  engine::GameObject* copy = engine::CloneSubtree(*source, GetGameObject().GetScene(), &GetGameObject(), false);
  engine::Transform& t = copy->GetTransform();
  t.SetPosition(source->GetTransform().Position());
  t.SetRotation(source->GetTransform().Rotation());
  copy->SetActive(true);
  curGame = engine::Handle<engine::GameObject>(copy);
}

void LevelSet::ClearGame() {
  engine::GameObject* game = curGame.Get();
  if (!game) return;
  // Destruction comes 0.1 s later, so hiding it now keeps the old copy from overlapping the new
  // one in RestGame().
  game->SetActive(false);
  GetEngine().Destroy(game, 0.1);
}

void LevelSet::RestGame() {
  // Clearing must come first: LoadGame() overwrites curGame, and the reverse order would remove
  // the new copy.
  ClearGame();
  LoadGame();
}

void LevelSet::showTip() {
  engine::GameObject* game = curGame.Get();
  if (!game) return;
  if (PinTips* tips = game->GetComponent<PinTips>()) tips->Show();
}

}  // namespace game
