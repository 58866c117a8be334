#pragma once
// A level root under the toolkit fixture's canvas, created inactive with a CorrectManager and
// one level script, so that a test sets the script's references before it wakes (Go()).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelScriptComponents.h"
#include "game/shell/CorrectManager.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game::testing {

template <class S>
class LevelFixture : public ToolkitFixture {
 protected:
  LevelFixture() {
    RegisterLevelScriptComponents();
    level = d.engine.CreateGameObject("Level", canvas, engine::TransformKind::Rect);
    level->SetActive(false);
    correct = level->AddComponent<CorrectManager>();
    script = level->AddComponent<S>();
  }
  // An element of the level (shown unless `shown` is false).
  engine::GameObject* Part(const std::string& name, engine::Vector2 at = {}, bool shown = true,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* go = Element(name, at, {200, 200}, parent ? parent : level);
    go->SetActive(shown);
    return go;
  }
  engine::Text* Label(const std::string& name, const std::string& text = "") {
    auto* go = d.engine.CreateGameObject(name, level, engine::TransformKind::Rect);
    auto* label = go->template AddComponent<engine::Text>();
    label->text = text;
    return label;
  }
  void Go() {
    level->SetActive(true);
    d.StepFrame();
  }
  static void MoveTo(engine::GameObject* go, engine::Vector2 at) {
    go->GetRectTransform()->anchoredPosition = at;
  }
  static float X(engine::GameObject* go) { return go->GetTransform().Position().x; }
  static bool Shown(engine::GameObject* go) { return go->ActiveSelf(); }
  bool Solved() const { return correct->isCorrect; }

  engine::GameObject* level = nullptr;
  CorrectManager* correct = nullptr;
  S* script = nullptr;
};

}  // namespace game::testing
