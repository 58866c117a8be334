#pragma once
// The coin layer: a full-screen UI layer that flies pooled coins from where a reward was won to
// a currency's balance widget, reporting each landed share to `onReceivedCoin`, and shows
// pooled rising labels for rewards collected in place.
//
// Children: "Coins" (parent of new coins), "TempRect" (turns an anchored position into a world
// one), "BezierControlPoint" (the middle point of every curve). The pools only grow: a flight
// creates coins only when fewer than 20 are idle.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "reward/currency/CurrencyCoinLayer.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/collect/CollectTweenUI.h"
#include "reward/currency/collect/CurrencyRisingTween.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmCurrencyCollectTweenPanel : public engine::Component, public CurrencyCoinLayer {
 public:
  using ReceivedCoin = CoinReceived;
  static constexpr int kCoinsPerFlight = 20;

  engine::Handle<engine::GameObject> coinTemplate;
  engine::Handle<engine::GameObject> risingTemplate;
  std::vector<engine::Handle<CurrencyRisingTween>> risingTweenList;
  engine::Handle<engine::RectTransform> tweenParentTrans;
  engine::Handle<engine::RectTransform> tempRect;
  engine::Handle<engine::RectTransform> bezierControlPoint;
  std::vector<ReceivedCoin> onReceivedCoin;

  static RdmCurrencyCollectTweenPanel* Instance();

  void ShowCoins(const CurrencyConfig& config, engine::Vector2 anchoredStart, engine::Transform* target, float amount,
                 int pathType, std::function<void()> completion, float duration) override;
  void ShowCoins(const CurrencyConfig& config, engine::Vector3 start, engine::Transform* target, float amount,
                 int pathType, std::function<void()> completion, float duration);
  void ShowRisingCollectTween(const CurrencyConfig& config, engine::Vector2 anchoredPosition, const std::string& text,
                              float speed, engine::Color color) override;
  void ShowRisingCollectTween(const CurrencyConfig& config, engine::Vector2 anchoredPosition, const std::string& text,
                              float speed) {
    ShowRisingCollectTween(config, anchoredPosition, text, speed, engine::Color::White());
  }
  // The currency manager's listener; it runs before the `onReceivedCoin` ones.
  void SetCoinReceivedListener(CoinReceived listener) override { _managerListener = std::move(listener); }
  void IncreaseCoin(const CurrencyConfig& config, float amount);

  const std::vector<engine::Handle<CollectTweenUI>>& CoinPool() const { return _collectTweenUis; }

  static void Register(engine::TypeBuilder<RdmCurrencyCollectTweenPanel>& t);
  std::string TypeName() const override { return "RdmCurrencyCollectTweenPanel"; }

 private:
  void Awake() override;
  void OnDestroy() override;
  std::vector<CollectTweenUI*> TakeCoins(int count);
  engine::Vector3 MiddlePoint(int pathType) const;

  std::vector<engine::Handle<CollectTweenUI>> _collectTweenUis;
  CoinReceived _managerListener;
  static engine::Handle<RdmCurrencyCollectTweenPanel> _instance;
};

}  // namespace reward
