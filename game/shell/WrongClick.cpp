/*
 * Makes a click on a UI element show a mark object for one second. Awake hooks the element's
 * button to OnClick, which turns the mark on and leaves a timer to turn it off.
 */
#include "game/shell/WrongClick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace game {

void WrongClick::Register(engine::TypeBuilder<WrongClick>& t) {
  t.Field("wrong", &WrongClick::wrong);
  t.Method("OnClick", &WrongClick::OnClick);
}

void WrongClick::Awake() {
  auto* button = GetGameObject().GetComponent<engine::Button>();
  if (!button) button = GetGameObject().AddComponent<engine::Button>();
  // The listener holds a handle, so a click that comes after this component is gone does nothing.
  engine::Handle<WrongClick> self(this);
  button->onClick.AddListener([self] {
    if (WrongClick* w = self.Get()) w->OnClick();
  });
}

void WrongClick::OnClick() {
  engine::GameObject* mark = wrong.Get();
  if (!mark) return;
  engine::Log::Info("pointer up");
  mark->SetActive(true);
  // On the timer service, not a routine: the flash ends even if this element is hidden first.
  engine::Handle<engine::GameObject> markHandle(mark);
  GetEngine().Timers().After(1.0, [markHandle] {
    if (engine::GameObject* m = markHandle.Get()) m->SetActive(false);
  });
}

}  // namespace game
