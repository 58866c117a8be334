#pragma once
// The key store panel: one key for a rewarded video, 10, 20 or 40 keys for a purchase, and the
// no-ads purchase. The store's purchase buttons report each outcome to the handlers here; this
// component plays the key animation, credits the keys to the game controller and stores the
// no-ads flag (Data::RemoveAds).

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PurchaseManager : public engine::Component {
 public:
  static constexpr float kKeyAnimationSeconds = 1.0f;
  static constexpr float kKeyRise = 100.0f;
  static constexpr float kRemoveAdsDelay = 0.5f;

  engine::Handle<engine::GameObject> restoreBtn, removeAdBtn;
  engine::Handle<engine::RectTransform> key01, key02, key03, key04;

  void _onVideoKeyBtnClk();
  void _on10keysBuySuccessful();
  void _on20keysBuySuccessful();
  void _on40keysBuySuccessful();
  void _on10keysBuyFailed() {}
  void _on20keysBuyFailed() {}
  void _on40keysBuyFailed() {}
  void _onRemoveAdsBuySuccessful();
  void _onRemoveAdsBuyFailed() {}
  void _onRestoreBtnClk() {}

  static void Register(engine::TypeBuilder<PurchaseManager>& t);
  std::string TypeName() const override { return "PurchaseManager"; }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  // Raises and fades the icon over 1 s; then credits `keys` (a purchase) or plays a rewarded
  // video whose reward credits one key (`keys` 0).
  void KeyAnimation(const engine::Handle<engine::RectTransform>& icon, int keys);
};

}  // namespace game
