/*
 * Tints a label found by name and gives it back its colour on destruction. Start fills _found and
 * _oldColor, and SetText, ChangOldColor and OnDestroy all work through that handle, so they touch
 * no label when Start has found none.
 */
#include "game/toolkit/props/ChangeTextColor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void ChangeTextColor::Start() {
  engine::GameObject* go = GetEngine().FindByName(kQuestionText, true);
  engine::Text* label = go ? go->GetComponent<engine::Text>() : nullptr;
  if (!label) {
    ReportSetupOnce(*this, _reported,
                    go ? "\"QuestionText\" has no Text" : "no scene object named \"QuestionText\"");
    return;
  }
  _found = label;
  // Saved before the overwrite below; in the other order OnDestroy would restore the tint itself.
  _oldColor = label->color;
  label->color = color;
  events.Invoke();
}

void ChangeTextColor::SetText() {
  engine::Text* label = _found.Get();
  engine::Text* target = question.Get();
  if (!label || !target) {
    ReportSetupOnce(*this, _reported, !target ? "question is not set" : "no question label found");
    return;
  }
  target->text = label->text;
}

// Called while the label still shows `color`, this stores the tint as the old colour, and
// OnDestroy then leaves it in place.
void ChangeTextColor::ChangOldColor() {
  if (engine::Text* label = _found.Get()) _oldColor = label->color;
}

void ChangeTextColor::OnDestroy() {
  if (engine::Text* label = _found.Get()) label->color = _oldColor;
}

void ChangeTextColor::Register(engine::TypeBuilder<ChangeTextColor>& t) {
  t.Field("color", &ChangeTextColor::color)
      .Field("question", &ChangeTextColor::question)
      .Field("events", &ChangeTextColor::events);
  t.Method("SetText", &ChangeTextColor::SetText).Method("ChangOldColor", &ChangeTextColor::ChangOldColor);
}

}  // namespace game
