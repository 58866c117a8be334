#pragma once
// A store purchase button for one product. Pressing it opens the store's confirm dialog on top
// of everything ("Buy" or "Cancel"); the outcome raises onPurchaseComplete or onPurchaseFailed
// once, which scene data binds to the game's handlers.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Event.h"
#include "platform/store/StoreService.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace platform {

class PurchaseButton : public engine::Component {
 public:
  std::string productId;
  std::string title;  // a UI text key shown in the dialog; empty: the product identifier
  std::string price;  // shown in the dialog, as the store would ("$0.99")
  engine::Event<> onPurchaseComplete;
  engine::Event<> onPurchaseFailed;

  // Opens the purchase and its dialog (what a press does).
  void Buy();
  // The dialog of the purchase this button opened, while it is open.
  engine::GameObject* Dialog() const { return _dialog.Get(); }

  static void Register(engine::TypeBuilder<PurchaseButton>& t);
  std::string TypeName() const override { return "PurchaseButton"; }

 protected:
  // Wired at creation, so a press in the frame the store panel opens already buys.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenDialog();
  void Report(const PurchaseResult& result);

  engine::Handle<engine::GameObject> _dialog;
};

void RegisterStoreComponents();

}  // namespace platform
