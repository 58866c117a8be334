#pragma once
// What CurrencyCollectManager needs from the coin-fly layer (the collect effects implement it).
// The layer registers itself with CurrencyCollectManager::SetCoinLayer while it exists and
// clears the registration when it is destroyed.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "reward/currency/CurrencyManager.h"

namespace engine {
class Transform;
}

namespace reward {

class CurrencyCoinLayer {
 public:
  // Called once per arriving coin with the coin's share of the amount.
  using CoinReceived = std::function<void(const CurrencyConfig& config, float share)>;

  virtual ~CurrencyCoinLayer() = default;

  // Flies the coins of `amount` from `start` (anchored position on the layer) to `target`; each
  // arrival calls the CoinReceived listener; `onComplete` runs when the last coin arrives.
  virtual void ShowCoins(const CurrencyConfig& config, engine::Vector2 start, engine::Transform* target,
                         float amount, int pathType, std::function<void()> onComplete, float duration) = 0;
  // A label with the currency icon rising from `position`.
  virtual void ShowRisingCollectTween(const CurrencyConfig& config, engine::Vector2 position,
                                      const std::string& text, float speed, engine::Color color) = 0;
  // Replaces the coin-received listener.
  virtual void SetCoinReceivedListener(CoinReceived listener) = 0;
};

}  // namespace reward
