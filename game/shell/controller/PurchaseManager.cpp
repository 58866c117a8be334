/*
 * Turns store callbacks and a rewarded-video click into keys, and a no-ads purchase into a stored
 * flag. The key handlers go through KeyAnimation, which raises and fades an icon, and the credit
 * waits for the end of the fade. A purchase then credits its keys at once, while the video click
 * first has to earn its reward from the ad service. The delayed callbacks hold handles and plain
 * values instead of this component, and look up their targets when they run.
 */
#include "game/shell/controller/PurchaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/Data.h"
#include "game/shell/controller/OrgUIManager.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace game {

namespace {

// Puts the icon back where this animation started, fully opaque.
void ResetIcon(const engine::Handle<engine::RectTransform>& icon, float y) {
  engine::RectTransform* rect = icon.Get();
  if (!rect) return;
  // No kill: a second purchase's animation may be running on the same icon and must still
  // reach its own credit.
  rect->anchoredPosition.y = y;
  // An icon without an Image still gets its height back; only the opacity step is skipped.
  if (auto* image = rect->GetGameObject().GetComponent<engine::Image>()) image->color.a = 1.0f;
}

void CreditKeys(float keys) {
  // The controller is looked up at credit time, because the fade or a video has passed since the
  // click.
  if (OrgUIManager* c = OrgUIManager::instance.Get())
    c->updateKeyNum(keys);
  else
    engine::Log::Error("Key store: no game controller to credit " + std::to_string(keys) + " keys to");
}

}  // namespace

void PurchaseManager::Register(engine::TypeBuilder<PurchaseManager>& t) {
  // The strings are the names these members are registered under, so renaming a member must not
  // change its string by accident.
  t.Field("restoreBtn", &PurchaseManager::restoreBtn)
      .Field("removeAdBtn", &PurchaseManager::removeAdBtn)
      .Field("key01", &PurchaseManager::key01)
      .Field("key02", &PurchaseManager::key02)
      .Field("key03", &PurchaseManager::key03)
      .Field("key04", &PurchaseManager::key04);
  t.Method("_onVideoKeyBtnClk", &PurchaseManager::_onVideoKeyBtnClk)
      .Method("_on10keysBuySuccessful", &PurchaseManager::_on10keysBuySuccessful)
      .Method("_on20keysBuySuccessful", &PurchaseManager::_on20keysBuySuccessful)
      .Method("_on40keysBuySuccessful", &PurchaseManager::_on40keysBuySuccessful)
      .Method("_on10keysBuyFailed", &PurchaseManager::_on10keysBuyFailed)
      .Method("_on20keysBuyFailed", &PurchaseManager::_on20keysBuyFailed)
      .Method("_on40keysBuyFailed", &PurchaseManager::_on40keysBuyFailed)
      .Method("_onRemoveAdsBuySuccessful", &PurchaseManager::_onRemoveAdsBuySuccessful)
      .Method("_onRemoveAdsBuyFailed", &PurchaseManager::_onRemoveAdsBuyFailed)
      .Method("_onRestoreBtnClk", &PurchaseManager::_onRestoreBtnClk);
}

void PurchaseManager::OnEnable() {
  // Checked on each enable, so a panel reopened after the no-ads purchase comes up without the
  // button.
  if (Data::IsNoAds())
    if (auto* b = removeAdBtn.Get()) b->SetActive(false);
}

void PurchaseManager::Start() {
  if (auto* b = restoreBtn.Get()) b->SetActive(false);
}

void PurchaseManager::KeyAnimation(const engine::Handle<engine::RectTransform>& icon, int keys) {
  engine::RectTransform* rect = icon.Get();
  if (!rect) {
    engine::Log::Error("PurchaseManager on \"" + GetGameObject().Path() + "\": key icon not set");
    return;
  }
  // Captured before the tween moves the icon: from y = 40 it climbs to 140, and ResetIcon later
  // returns it to 40.
  const float y = rect->anchoredPosition.y;
  engine::tween::AnchorPosY(*rect, y + kKeyRise, kKeyAnimationSeconds);
  auto* image = rect->GetGameObject().GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Error("PurchaseManager: key icon \"" + rect->GetGameObject().Path() + "\" has no Image");
    return;
  }
  // The parameter is a reference, so the callback takes its own copy of the handle.
  engine::Handle<engine::RectTransform> target = icon;
  engine::tween::Fade(*image, 0.0f, kKeyAnimationSeconds)->OnComplete([target, y, keys] {
    // Zero keys selects the video path, where the credit of one key depends on the reward
    // callback.
    if (keys > 0) {
      ResetIcon(target, y);
      CreditKeys(static_cast<float>(keys));
      return;
    }
    auto* ads = OrvelNS::RdmSdkAdvertisement::instance;
    if (!ads) {
      engine::Log::Warning("No ad service in the scene: rewarded video skipped");
      return;
    }
    ads->ShowRewardVideo(OrgUIManager::kVideoPlacement, [target, y] {
      ResetIcon(target, y);
      CreditKeys(1.0f);
    });
  });
}

void PurchaseManager::_onVideoKeyBtnClk() { KeyAnimation(key01, 0); }
void PurchaseManager::_on10keysBuySuccessful() { KeyAnimation(key02, 10); }
void PurchaseManager::_on20keysBuySuccessful() { KeyAnimation(key03, 20); }
void PurchaseManager::_on40keysBuySuccessful() { KeyAnimation(key04, 40); }

void PurchaseManager::_onRemoveAdsBuySuccessful() {
  engine::Handle<engine::GameObject> button = removeAdBtn;
  // The flag is stored after the same 0.5 s delay, whether or not the button still exists by then.
  GetEngine().Timers().After(kRemoveAdsDelay, [button] {
    if (auto* b = button.Get()) b->SetActive(false);
    Data::RemoveAds();
  });
}

}  // namespace game
