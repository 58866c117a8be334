/*
 * Runs the coin flights and rising labels and passes collected amounts on to listeners. ShowCoins
 * takes free coins from a pool, gives each an equal share of the amount and sends them off; every
 * landing reports its share through IncreaseCoin, first to the manager's listener and then to the
 * subscribers. Rising labels come from a second pool and report no amount. In both pools an
 * inactive object counts as free, and a pool grows by copying its template when none is left.
 */
#include "reward/currency/collect/RdmCurrencyCollectTweenPanel.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"

namespace reward {

engine::Handle<RdmCurrencyCollectTweenPanel> RdmCurrencyCollectTweenPanel::_instance;

RdmCurrencyCollectTweenPanel* RdmCurrencyCollectTweenPanel::Instance() { return _instance.Get(); }

void RdmCurrencyCollectTweenPanel::Register(engine::TypeBuilder<RdmCurrencyCollectTweenPanel>& t) {
  t.Field("coinTemplate", &RdmCurrencyCollectTweenPanel::coinTemplate)
      .Field("risingTemplate", &RdmCurrencyCollectTweenPanel::risingTemplate);
}

void RdmCurrencyCollectTweenPanel::Awake() {
  _instance = engine::Handle<RdmCurrencyCollectTweenPanel>(this);
  // Makes this layer the one CurrencyCollectManager works with; OnDestroy withdraws it, unless
  // another layer has registered since.
  CurrencyCollectManager::SetCoinLayer(this);
  engine::GameObject& go = GetGameObject();
  auto rectAt = [&go](const char* path) {
    engine::GameObject* child = go.FindChild(path);
    if (!child || !child->GetRectTransform())
      engine::Log::Error("Coin layer \"" + go.Path() + "\": no UI child \"" + path + "\"");
    // A missing child is logged and leaves an empty handle, for which the users below have a
    // fallback.
    return engine::Handle<engine::RectTransform>(child ? child->GetRectTransform() : nullptr);
  };
  tweenParentTrans = rectAt("Coins");
  tempRect = rectAt("TempRect");
  bezierControlPoint = rectAt("BezierControlPoint");
  // Coins and labels already placed below the layer form the initial pools.
  for (CollectTweenUI* coin : go.GetComponentsInChildren<CollectTweenUI>(true))
    _collectTweenUis.emplace_back(coin);
  for (CurrencyRisingTween* label : go.GetComponentsInChildren<CurrencyRisingTween>(true))
    risingTweenList.emplace_back(label);
}

void RdmCurrencyCollectTweenPanel::OnDestroy() {
  if (_instance.Get() == this) _instance = {};
  if (CurrencyCollectManager::CoinLayer() == this) CurrencyCollectManager::SetCoinLayer(nullptr);
}

// Returns up to count coins, first idle ones, then new copies. With 3 idle and 5 wanted, it makes
// 2 copies. The result is shorter, or empty, if the template is missing or unusable. Coins are not
// reserved: an idle one counts as taken only once Move activates it, so call Move on them before
// asking for more.
std::vector<CollectTweenUI*> RdmCurrencyCollectTweenPanel::TakeCoins(int count) {
  std::vector<CollectTweenUI*> taken;
  for (const auto& h : _collectTweenUis) {
    if (static_cast<int>(taken.size()) == count) break;
    CollectTweenUI* coin = h.Get();
    if (coin && !coin->GetGameObject().ActiveSelf()) taken.push_back(coin);
  }
  engine::GameObject* original = coinTemplate.Get();
  engine::RectTransform* parent = tweenParentTrans.Get();
  while (static_cast<int>(taken.size()) < count && original) {
    engine::GameObject* copy = engine::Instantiate(*original, parent ? &parent->GetGameObject() : &GetGameObject());
    CollectTweenUI* coin = copy ? copy->GetComponent<CollectTweenUI>() : nullptr;
    if (!coin) {
      engine::Log::Error("Coin layer \"" + GetGameObject().Path() + "\": the coin template has no CollectTweenUI");
      // Leaving the loop is essential: nothing was added to taken, so it would otherwise repeat
      // forever.
      break;
    }
    _collectTweenUis.emplace_back(coin);
    taken.push_back(coin);
  }
  return taken;
}

// Gives the world position the curve bends towards, or the layer's own position if the control
// point is missing.
engine::Vector3 RdmCurrencyCollectTweenPanel::MiddlePoint(int) const {
  // Every path type the game uses (0) bends through the control point.
  if (engine::RectTransform* control = bezierControlPoint.Get()) return control->Position();
  return GetTransform().Position();
}

void RdmCurrencyCollectTweenPanel::ShowCoins(const CurrencyConfig& config, engine::Vector2 anchoredStart,
                                             engine::Transform* target, float amount, int pathType,
                                             std::function<void()> completion, float duration) {
  engine::Vector3 start = GetTransform().Position();
  // TempRect serves as a converter: placed at the anchored position, it yields the world position
  // the coins need. Without it the flight starts at the layer itself.
  if (engine::RectTransform* temp = tempRect.Get()) {
    temp->anchoredPosition = anchoredStart;
    start = temp->Position();
  }
  ShowCoins(config, start, target, amount, pathType, std::move(completion), duration);
}

void RdmCurrencyCollectTweenPanel::ShowCoins(const CurrencyConfig& config, engine::Vector3 start,
                                             engine::Transform* target, float amount, int pathType,
                                             std::function<void()> completion, float duration) {
  std::vector<CollectTweenUI*> coins = TakeCoins(kCoinsPerFlight);
  if (coins.empty()) {
    // Without coins the amount still has to reach the displayed balance.
    IncreaseCoin(config, amount);
    if (completion) completion();
    return;
  }
  // Divided by the coins actually obtained, not by the number requested, so the shares still add
  // up to the amount: 10 over 4 coins is 2.5 each.
  const float share = amount / static_cast<float>(coins.size());
  const engine::Vector3 middle = MiddlePoint(pathType);
  // Shared by the coins: the flight's data lives until the last coin has reported.
  auto flightConfig = std::make_shared<CurrencyConfig>(config);
  auto flightDone = std::make_shared<std::function<void()>>(std::move(completion));
  engine::Handle<RdmCurrencyCollectTweenPanel> self(this);
  for (size_t i = 0; i < coins.size(); ++i) {
    CollectTweenUI* coin = coins[i];
    // Move resets colour and fade through this handle, so it has to be filled before the flight
    // starts.
    if (!coin->image) coin->image = engine::Handle<engine::Image>(coin->GetGameObject().GetComponent<engine::Image>());
    if (engine::Image* img = coin->image.Get()) img->sprite = config.collectSprite;
    // The -1 makes speed depend on the index: coin 0 runs at 1.0, coin 1 at 1.1, coin 2 at 1.2.
    coin->Move(static_cast<int>(i), start, middle, target, -1.0f,
               [self, flightConfig, flightDone, share, i] {
                 if (RdmCurrencyCollectTweenPanel* layer = self.Get()) layer->IncreaseCoin(*flightConfig, share);
                 // Only coin 0 reports completion, so it runs once per flight. Being the slowest,
                 // that coin is the last to land in a timed flight, after the other shares have
                 // been delivered.
                 if (i == 0 && *flightDone) (*flightDone)();
               },
               duration);
  }
}

void RdmCurrencyCollectTweenPanel::IncreaseCoin(const CurrencyConfig& config, float amount) {
  // Copied: a listener may subscribe another one.
  if (_managerListener) _managerListener(config, amount);
  const std::vector<ReceivedCoin> listeners = onReceivedCoin;
  // Walks the copy, so a listener subscribed during this pass first hears of the next amount.
  for (const auto& listener : listeners)
    if (listener) listener(config, amount);
}

void RdmCurrencyCollectTweenPanel::ShowRisingCollectTween(const CurrencyConfig& config,
                                                          engine::Vector2 anchoredPosition, const std::string& text,
                                                          float speed, engine::Color color) {
  CurrencyRisingTween* label = nullptr;
  for (const auto& h : risingTweenList) {
    CurrencyRisingTween* candidate = h.Get();
    if (candidate && !candidate->GetGameObject().ActiveSelf()) {
      label = candidate;
      break;
    }
  }
  if (!label) {
    engine::GameObject* original = risingTemplate.Get();
    engine::GameObject* copy = original ? engine::Instantiate(*original, &GetGameObject()) : nullptr;
    label = copy ? copy->GetComponent<CurrencyRisingTween>() : nullptr;
    if (!label) {
      engine::Log::Error("Coin layer \"" + GetGameObject().Path() + "\": no rising-label template with a CurrencyRisingTween");
      return;
    }
    // Added to the pool, so the copy can be used again once its fade has deactivated it.
    risingTweenList.emplace_back(label);
  }
  label->Show(config.collectSprite, speed, anchoredPosition, text, color);
}

}  // namespace reward
