#pragma once
// The two collect-with-an-effect operations every reward flow ends in. Both add the result to
// the true balance at once; the flying-coin form lets the displayed balance count up coin by
// coin and then syncs it to the true balance, the rising-label form syncs at once.
//
// Without a coin layer (none registered yet) the coin form logs and syncs at once, so a reward
// is never lost.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "reward/currency/CurrencyCoinLayer.h"
#include "reward/currency/CurrencyManager.h"
#include "sdk/rdm/CanShowResult.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CurrencyCollectManager : public engine::Component {
 public:
  static engine::Handle<CurrencyCollectManager> Instance;

  // Default fly targets per currency (scene data).
  engine::Handle<engine::Transform> ppTweenTargetTrans;
  engine::Handle<engine::Transform> amTweenTargetTrans;
  engine::Handle<engine::Transform> prizeTweenTargetTrans;

  static void GetRdmCurrencyWithTween(ui::CurrencyName currency, const RdmNS::CanShowResult& result,
                                      std::optional<engine::Vector2> start = std::nullopt,
                                      engine::Transform* target = nullptr);
  static void GetRdmCurrencyWithRisingTween(ui::CurrencyName currency, const RdmNS::CanShowResult& result,
                                            engine::Vector2 position, const std::string& text, float speed,
                                            std::optional<engine::Color> color = std::nullopt);

  // The layer subscribes the shared coin-received listener here; pass null when it goes away.
  static void SetCoinLayer(CurrencyCoinLayer* layer);
  static CurrencyCoinLayer* CoinLayer();

  static void Register(engine::TypeBuilder<CurrencyCollectManager>& t);
  std::string TypeName() const override { return "CurrencyCollectManager"; }
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace reward
