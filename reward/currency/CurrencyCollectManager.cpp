/*
 * Pays rewards into the true balance and hands the visual part to whichever coin layer is
 * registered. The layer pointer is file-wide state, separate from the component instance, so
 * payouts work through static methods even when no manager exists. Each arriving coin comes back
 * through the listener set here and raises the displayed balance by its share; a final sync then
 * replaces the running sum with the true balance.
 */
#include "reward/currency/CurrencyCollectManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"

namespace reward {

engine::Handle<CurrencyCollectManager> CurrencyCollectManager::Instance;

namespace {

// The layer is a component of the scene; it clears this when it is destroyed.
CurrencyCoinLayer* gCoinLayer = nullptr;

// Called from both Awake and SetCoinLayer, so the listener is in place whichever of the manager
// and the layer appears first. The lambda captures nothing and therefore cannot outlive any object
// it needs.
void SubscribeCoinListener(CurrencyCoinLayer* layer) {
  if (layer == nullptr) return;
  layer->SetCoinReceivedListener(
      [](const CurrencyConfig& config, float share) { CurrencyManager::AddDisplayCurrency(config, share); });
}

}  // namespace

void CurrencyCollectManager::Register(engine::TypeBuilder<CurrencyCollectManager>& t) {
  t.Field("ppTweenTargetTrans", &CurrencyCollectManager::ppTweenTargetTrans)
      .Field("amTweenTargetTrans", &CurrencyCollectManager::amTweenTargetTrans)
      .Field("prizeTweenTargetTrans", &CurrencyCollectManager::prizeTweenTargetTrans);
}

void CurrencyCollectManager::Awake() {
  Instance = this;
  SubscribeCoinListener(gCoinLayer);
}

void CurrencyCollectManager::OnDestroy() {
  // A newer manager may have taken over Instance in its own Awake; only the current one clears it.
  if (Instance.Get() == this) Instance = nullptr;
}

void CurrencyCollectManager::SetCoinLayer(CurrencyCoinLayer* layer) {
  gCoinLayer = layer;
  SubscribeCoinListener(layer);
}

CurrencyCoinLayer* CurrencyCollectManager::CoinLayer() { return gCoinLayer; }

void CurrencyCollectManager::GetRdmCurrencyWithTween(ui::CurrencyName currency, const RdmNS::CanShowResult& result,
                                                     std::optional<engine::Vector2> start,
                                                     engine::Transform* target) {
  // Looked up before any money moves: if the currency has no record this throws and the balance
  // stays unchanged.
  const CurrencyConfig& config = CurrencyManager::GetCurrencyConfig(currency);
  // An explicit target wins over the scene defaults. Without a manager, or with an unset handle,
  // the target stays null and is passed on as such.
  if (target == nullptr) {
    if (CurrencyCollectManager* self = Instance.Get()) {
      switch (currency) {
        case ui::CurrencyName::Amazon: target = self->amTweenTargetTrans.Get(); break;
        case ui::CurrencyName::PayPal: target = self->ppTweenTargetTrans.Get(); break;
        case ui::CurrencyName::iPhone12: target = self->prizeTweenTargetTrans.Get(); break;
      }
    }
  }
  CurrencyManager::AddTrueCurrency(result);
  // The name is copied so that the completion callback, which may run long after this call, holds
  // no reference into the manager's records.
  ui::CurrencyName name = config.currencyName;
  if (gCoinLayer == nullptr) {
    engine::Log::Warning("CurrencyCollectManager: no coin layer; balance of " +
                         std::string(ui::CurrencyNameText(name)) + " updated without coins");
    CurrencyManager::SyncTheDisplayCurrencyToTrue(name);
    return;
  }
  // The final sync also removes any rounding left by adding the float shares one by one.
  gCoinLayer->ShowCoins(config, start.value_or(engine::Vector2{0.0f, 0.0f}), target, result.value, 0,
                        [name] { CurrencyManager::SyncTheDisplayCurrencyToTrue(name); }, 1.0f);
}

void CurrencyCollectManager::GetRdmCurrencyWithRisingTween(ui::CurrencyName currency,
                                                           const RdmNS::CanShowResult& result,
                                                           engine::Vector2 position, const std::string& text,
                                                           float speed, std::optional<engine::Color> color) {
  const CurrencyConfig& config = CurrencyManager::GetCurrencyConfig(currency);
  // The label is optional: without a layer the balance is still paid and synced below. A missing
  // colour becomes opaque white.
  if (gCoinLayer != nullptr)
    gCoinLayer->ShowRisingCollectTween(config, position, text, speed,
                                       color.value_or(engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  CurrencyManager::AddTrueCurrency(result);
  CurrencyManager::SyncTheDisplayCurrencyToTrue(config.currencyName);
}

}  // namespace reward
