/*
 * Keeps a wallet label in step with the reward mode and hands its transform to the collect manager
 * as the fly target for its currency. The same refresh runs at start and again at each opening of
 * the mode.
 */
#include "reward/currency/RdmWalletLabel.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/RdmSdkManager.h"

namespace reward {

void RdmWalletLabel::Register(engine::TypeBuilder<RdmWalletLabel>& t) {
  t.Field("label", &RdmWalletLabel::label).Field("currencyName", &RdmWalletLabel::currencyName);
}

void RdmWalletLabel::Start() {
  // Needed besides the callback below, because registering while the mode is already open does not
  // run it.
  Refresh();
  // The callback list is static and can outlive this component, so the lambda holds a handle and
  // not a raw pointer.
  engine::Handle<RdmWalletLabel> self(this);
  RdmSdkManager::OnRdmOpen([self] {
    if (RdmWalletLabel* wallet = self.Get()) wallet->Refresh();
  });
}

void RdmWalletLabel::Refresh() {
  engine::GameObject* go = label.Get();
  if (go == nullptr) return;
  const bool open = RdmSdkManager::IsFxOpen();
  go->SetActive(open);
  CurrencyCollectManager* collect = CurrencyCollectManager::Instance.Get();
  if (!open || collect == nullptr) return;
  engine::Handle<engine::Transform> target(&go->GetTransform());
  switch (currencyName) {
    case ui::CurrencyName::PayPal: collect->ppTweenTargetTrans = target; break;
    case ui::CurrencyName::Amazon: collect->amTweenTargetTrans = target; break;
    case ui::CurrencyName::iPhone12: collect->prizeTweenTargetTrans = target; break;
  }
}

}  // namespace reward
