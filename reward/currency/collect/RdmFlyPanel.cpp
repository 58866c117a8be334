/*
 * Runs a flight as two tweens, one for the item's position and one for its scale, under two shared
 * flags, held and leaving. LShow starts both tweens, and Update pauses or resumes them when the
 * modal state changes. A tap and the end of the path both lead to HideItem, which shrinks the item
 * and only then hides the panel. Callbacks reach the panel through a handle, so one that fires
 * after the panel is gone does nothing.
 */
#include "reward/currency/collect/RdmFlyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/collect/ChooseFourRewardPanel.h"

namespace reward {

void RdmFlyPanelComponents::Awake() {
  UIPanel::Awake();
  FlyItemBtn = ui::BindButton(*this, "FlyItem");
  BindButtonEvent();
}

void RdmFlyPanel::Register(engine::TypeBuilder<RdmFlyPanel>& t) { t.Base<ui::UIPanel>(); }

void RdmFlyPanel::Awake() {
  RdmFlyPanelComponents::Awake();
  if (engine::RectTransform* path = FlyPathRect())
    for (size_t i = 0; i < path->ChildCount(); ++i) _flyPath.push_back(path->GetChild(i)->Position());
}

void RdmFlyPanel::BindButtonEvent() {
  if (engine::Button* b = FlyItemBtn.Get())
    b->onClick.AddListener([self = engine::Handle<RdmFlyPanel>(this)] {
      if (RdmFlyPanel* p = self.Get()) p->OnFlyItemBtnClick();
    });
}

void RdmFlyPanel::StopFlight() {
  // HideItem also comes here from the path tween's own completion callback, so this can run while
  // that tween is just finishing.
  if (_doPathTween) _doPathTween->Kill();
  _doPathTween.reset();
  if (_itemScale) _itemScale->Kill();
  _itemScale.reset();
}

void RdmFlyPanel::LShow() {
  UIPanel::LShow();
  StopFlight();
  engine::Button* item = FlyItemBtn.Get();
  if (!item) return;
  _leaving = false;
  item->interactable = !_held;
  engine::Transform& t = item->GetTransform();
  const engine::ObjectHandle link(this);
  // HideItem leaves x and y at 0, so without this tween a panel shown again would fly an invisible
  // item.
  _itemScale = engine::tween::Scale(t, 1.0f, 0.4f)->SetEase(engine::Ease::OutBack)->SetLink(link);
  // With no path there is no timed end: the item stays where it is until it is tapped.
  if (_flyPath.empty()) return;
  t.SetPosition(_flyPath.front());
  std::vector<engine::Vector3> rest(_flyPath.begin() + 1, _flyPath.end());
  // The first point is the start and the others are waypoints: four children give a start and
  // three waypoints. A single child would leave no waypoints, so its point is used again and the
  // tween that ends in HideItem still has somewhere to go.
  if (rest.empty()) rest.push_back(_flyPath.front());
  _doPathTween = engine::tween::Path(t, std::move(rest), kFlightSeconds, engine::PathType::CatmullRom, 10)
                     ->SetEase(engine::Ease::Linear)
                     ->SetLink(link)
                     ->OnComplete([self = engine::Handle<RdmFlyPanel>(this)] {
                       if (RdmFlyPanel* p = self.Get()) p->HideItem();
                     });
}

namespace {

bool HasOpenBackdrop(const engine::GameObject& panel) {
  const engine::GameObject* black = panel.FindChild("Black");
  return black && black->ActiveSelf();
}

}  // namespace

bool RdmFlyPanel::ModalPanelOpen() const {
  const engine::GameObject* layer = GetGameObject().Parent();
  if (!layer) return false;
  // Panels are the canvas's children and the children of its panel layers (one level down).
  for (const auto& child : layer->Children()) {
    // An inactive sibling is skipped together with its children, so a panel left active inside a
    // switched-off layer does not hold the item.
    if (child.get() == &GetGameObject() || !child->ActiveSelf()) continue;
    if (HasOpenBackdrop(*child)) return true;
    for (const auto& inner : child->Children())
      if (inner->ActiveSelf() && HasOpenBackdrop(*inner)) return true;
  }
  return false;
}

void RdmFlyPanel::Update() {
  const bool held = ModalPanelOpen();
  if (held == _held) return;
  _held = held;
  // A leaving item (tapped, or at the end of its flight) finishes shrinking away.
  for (const engine::TweenPtr& tween : {_doPathTween, _leaving ? engine::TweenPtr() : _itemScale}) {
    if (!tween) continue;
    if (held)
      tween->Pause();
    else
      tween->Play();
  }
  // Both flags count: a modal panel that closes during the shrink must not make the leaving item
  // tappable again.
  if (engine::Button* item = FlyItemBtn.Get()) item->interactable = !held && !_leaving;
}

void RdmFlyPanel::OnFlyItemBtnClick() {
  try {
    ChooseFourRewardPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
  }
  // Runs even if the choose-four panel is missing. It also sets the leaving flag before the next
  // Update can notice a newly opened backdrop, so the shrink is not paused.
  HideItem();
}

void RdmFlyPanel::HideItem() {
  StopFlight();
  engine::Button* item = FlyItemBtn.Get();
  if (!item) {
    Hide();
    return;
  }
  _leaving = true;
  item->interactable = false;
  _itemScale = engine::tween::Scale(item->GetTransform(), engine::Vector3{0, 0, 1}, 0.3f)
                   ->SetEase(engine::Ease::InBack)
                   ->SetLink(engine::ObjectHandle(this))
                   ->OnComplete([self = engine::Handle<RdmFlyPanel>(this)] {
                     if (RdmFlyPanel* p = self.Get()) p->Hide();
                   });
}

}  // namespace reward
