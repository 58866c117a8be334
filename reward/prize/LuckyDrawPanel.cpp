/*
 * Frames a draw with the panel's opening and closing: a show starts the pop and turns Start on,
 * while a hide ends the draw first and leaves the base hide to the callback given to the pop's
 * close.
 */
#include "reward/prize/LuckyDrawPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace reward {

void LuckyDrawPanelComponents::Awake() {
  UIPanel::Awake();
  StartDrawBtnBtn = ui::BindButton(*this, "Back/StartDrawBtn");
  CloseBtnBtn = ui::BindButton(*this, "CloseBtn");
  BindButtonEvent();
}

void LuckyDrawPanel::LShow() {
  UIPanel::LShow();
  _pop.Open(*this);
  SetStartInteractable(true);
}

void LuckyDrawPanel::LHide() {
  // A draw still running when the panel starts to close pays nothing.
  _draw.Stop();
  // The callback holds a handle instead of a raw pointer, so a panel destroyed before it runs is
  // skipped.
  _pop.Close(*this, [self = engine::Handle<LuckyDrawPanel>(this)] {
    if (LuckyDrawPanel* p = self.Get()) p->UIPanel::LHide();
  });
}

void LuckyDrawPanel::SetStartInteractable(bool on) {
  if (engine::Button* start = StartDrawBtnBtn.Get()) start->interactable = on;
}

void LuckyDrawPanel::MoveSelectBoxTo(const engine::Component* slot) {
  engine::Image* box = SelectBoxImg();
  if (box == nullptr || slot == nullptr) return;
  box->GetTransform().SetPosition(slot->GetGameObject().GetTransform().Position());
}

}  // namespace reward
