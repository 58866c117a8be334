/*
 * Turns a click into a store purchase with a confirmation dialog. Awake connects the object's
 * Button to Buy, which starts a request at StoreService and opens the dialog if the request is
 * accepted. The dialog's buttons only confirm or cancel at the service; the result comes back
 * through a callback to Report, which removes the dialog and fires one of two events. Callbacks
 * hold a handle to the component and check it when they run.
 */
#include "platform/store/PurchaseButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

constexpr int kDialogSortingOrder = 500;  // above the game's own prompts

engine::GameObject* AddRect(engine::Engine& engine, const char* name, engine::GameObject* parent,
                            engine::Vector2 anchoredPosition, engine::Vector2 size) {
  engine::GameObject* go = engine.CreateGameObject(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = go->GetRectTransform();
  rect->anchoredPosition = anchoredPosition;
  rect->sizeDelta = size;
  return go;
}

engine::Text* AddText(engine::GameObject* go, const std::string& text, float size, engine::Color color) {
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = engine::TextAnchor::MiddleCenter;
  return t;
}

// The label is a text key, not the words shown, so it goes to textKey while the text itself stays
// empty.
engine::Button* AddDialogButton(engine::Engine& engine, const char* name, engine::GameObject* parent, float x,
                                const char* sprite, const std::string& label) {
  engine::GameObject* go = AddRect(engine, name, parent, {x, -200}, {300, 110});
  go->AddComponent<engine::Image>()->sprite = sprite;
  auto* button = go->AddComponent<engine::Button>();
  engine::GameObject* text = AddRect(engine, "Text", go, {0, 0}, {300, 110});
  engine::Text* t = AddText(text, "", 44, engine::Color::White());
  t->textKey = label;
  // The label is as large as the button, so it must not take the clicks meant for the button
  // beneath it.
  t->raycastTarget = false;
  return button;
}

}  // namespace

void PurchaseButton::Register(engine::TypeBuilder<PurchaseButton>& t) {
  t.Field("productId", &PurchaseButton::productId)
      .Field("title", &PurchaseButton::title)
      .Field("price", &PurchaseButton::price)
      .Field("onPurchaseComplete", &PurchaseButton::onPurchaseComplete)
      .Field("onPurchaseFailed", &PurchaseButton::onPurchaseFailed);
  t.Method("Buy", &PurchaseButton::Buy);
}

void RegisterStoreComponents() {
  // Makes repeated calls harmless: a type already in the registry is not registered twice.
  if (engine::TypeRegistry::Instance().Find(typeid(PurchaseButton))) return;
  engine::RegisterType<PurchaseButton>("PurchaseButton");
}

void PurchaseButton::Awake() {
  // The listener belongs to the Button, which may outlive this component. It therefore captures a
  // handle, which yields null once the component is gone, and not a bare pointer.
  engine::Handle<PurchaseButton> self(this);
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener([self] {
      if (PurchaseButton* p = self.Get()) p->Buy();
    });
  else
    engine::Log::Error("PurchaseButton on \"" + GetGameObject().Path() + "\": the object has no Button");
}

void PurchaseButton::OnDestroy() {
  // The dialog is created without a parent, so destroying this object would not remove it.
  if (auto* dialog = _dialog.Get()) GetEngine().Destroy(dialog);
}

// An empty product id is reported and never reaches the store. If Begin returns false, no dialog
// opens.
void PurchaseButton::Buy() {
  if (productId.empty()) {
    engine::Log::Error("PurchaseButton on \"" + GetGameObject().Path() + "\": productId is not set");
    return;
  }
  engine::Handle<PurchaseButton> self(this);
  // The result may arrive after this component has been destroyed; the handle then yields null and
  // the result is dropped.
  const bool opened = StoreService::Shared().Begin(productId, [self](const PurchaseResult& result) {
    if (PurchaseButton* p = self.Get()) p->Report(result);
  });
  if (opened) OpenDialog();
}

void PurchaseButton::OpenDialog() {
  engine::Engine& engine = GetEngine();
  engine::GameObject* root = engine.CreateGameObject("StoreConfirmDialog", nullptr, engine::TransformKind::Rect);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kDialogSortingOrder;
  // The anchors set below span the parent from corner to corner, so a size of zero means no
  // difference from the parent's size. The translucent black dims what lies behind.
  engine::GameObject* black = AddRect(engine, "Black", root, {0, 0}, {0, 0});
  black->GetRectTransform()->anchorMin = {0, 0};
  black->GetRectTransform()->anchorMax = {1, 1};
  black->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.7f);
  engine::GameObject* box = AddRect(engine, "Box", root, {0, 0}, {860, 660});
  box->AddComponent<engine::Image>()->sprite = "sprites/game/panels/dialog_box.svg";
  engine::Text* heading =
      AddText(AddRect(engine, "Title", box, {0, 262}, {780, 90}), "", 52, engine::Color::FromRgba8(60, 50, 90));
  heading->textKey = "Purchase.Confirm";
  heading->fontStyle = engine::FontStyle::Bold;
  engine::Text* product =
      AddText(AddRect(engine, "Product", box, {0, 90}, {780, 90}), productId, 46, engine::Color::FromRgba8(60, 50, 90));
  product->textKey = title;  // a UI text key; empty: the product identifier
  AddText(AddRect(engine, "Price", box, {0, -20}, {780, 80}), price, 44, engine::Color::FromRgba8(40, 140, 70));
  // Neither button closes the dialog itself; that is left to Report when the result arrives. The
  // positions are 360 apart and each button is 300 wide, which leaves a gap of 60.
  AddDialogButton(engine, "Cancel", box, -180, "sprites/game/panels/button_secondary.svg", "Purchase.Cancel")
      ->onClick.AddListener([] { StoreService::Shared().Cancel(); });
  AddDialogButton(engine, "Buy", box, 180, "sprites/game/panels/button_primary.svg", "Purchase.Buy")
      ->onClick.AddListener([] { StoreService::Shared().Confirm(); });
  // Report and OnDestroy find the dialog through this handle.
  _dialog = engine::Handle<engine::GameObject>(root);
}

void PurchaseButton::Report(const PurchaseResult& result) {
  // The dialog is removed and its handle reset before the events fire. A listener may call Buy
  // again and open a new dialog; resetting afterwards would lose the handle to it.
  if (auto* dialog = _dialog.Get()) GetEngine().Destroy(dialog);
  _dialog.Reset();
  // Any outcome other than Purchased fires onPurchaseFailed, so listeners there cannot tell the
  // causes apart.
  if (result.outcome == PurchaseOutcome::Purchased)
    onPurchaseComplete.Invoke();
  else
    onPurchaseFailed.Invoke();
}

}  // namespace platform
