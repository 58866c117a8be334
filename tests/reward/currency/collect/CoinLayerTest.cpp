// The coin layer from its real prefab: a flight pays its amount in twenty shares and finishes
// after the last share, the pool grows only when coins are busy, coins follow a moving target,
// and rising labels are pooled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/UiComponents.h"
#include "reward/currency/collect/CoinTween.h"
#include "reward/currency/collect/CollectTweenUI.h"
#include "reward/currency/collect/CurrencyRisingTween.h"
#include "reward/currency/collect/RdmCurrencyCollectTweenPanel.h"
#include "ui/PanelComponents.h"

namespace reward {
namespace {

// Builds a fresh scene for each test: a 1080 x 1920 canvas, the coin layer instantiated from its
// prefab, and a Wallet object that the coins fly to. A test starts flights or rising labels on the
// layer, steps the driver's clock by a known time, then looks at the pools, callbacks and
// positions at that moment. The layer pointer stays null if the prefab does not load, so a test
// that uses the layer asserts on it first.
class CoinLayerTest : public ::testing::Test {
 protected:
  CoinLayerTest() : d(1.0 / 60.0) {
    engine::RegisterSceneComponents();
    engine::RegisterUiComponents();
    engine::RegisterTweenComponents();
    ui::RegisterPanelComponents();
    // The type registry is one instance for the whole process, while this constructor runs again
    // for each test. The four types are registered together, so finding the first one means that
    // all of them are there.
    if (!engine::TypeRegistry::Instance().Find(typeid(CollectTweenUI))) {
      engine::RegisterType<CollectTweenUI>("CollectTweenUI");
      engine::RegisterType<CoinTween>("CoinTween");
      engine::RegisterType<CurrencyRisingTween>("CurrencyRisingTween");
      engine::RegisterType<RdmCurrencyCollectTweenPanel>("RdmCurrencyCollectTweenPanel");
    }
    engine::TweenManager::Of(d.engine);
    auto& content = d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, std::string(TP_SOURCE_DIR) + "/content");
    canvas = d.engine.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
    canvas->GetRectTransform()->sizeDelta = {1080, 1920};
    const engine::Prefab* prefab = content.LoadPrefab("prefabs/reward/RdmCurrencyCollectTweenPanel");
    // GoogleTest does not allow ASSERT macros in a constructor, so a missing prefab is only
    // recorded here and the guard below keeps it from being dereferenced.
    EXPECT_NE(prefab, nullptr);
    if (prefab) layer = engine::Instantiate(*prefab, canvas)->GetComponent<RdmCurrencyCollectTweenPanel>();
    target = d.engine.CreateGameObject("Wallet", canvas, engine::TransformKind::Rect);
    target->GetRectTransform()->anchoredPosition = {400, 800};
    config.currencyName = ui::CurrencyName::PayPal;
    config.collectSprite = "sprites/game/currency/cash_small.svg";
  }

  int IdleCoins() const {
    int idle = 0;
    // An inactive object is what marks a coin as free. Empty handles are skipped, so they count as
    // neither idle nor busy.
    for (const auto& h : layer->CoinPool())
      if (h && !h->GetGameObject().ActiveSelf()) ++idle;
    return idle;
  }

  engine::TestDriver d;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* target = nullptr;
  RdmCurrencyCollectTweenPanel* layer = nullptr;
  CurrencyConfig config;
};

TEST_F(CoinLayerTest, FlightPaysTwentySharesAndCompletesAfterTheLastOne) {
  ASSERT_NE(layer, nullptr);
  std::vector<float> shares;
  std::vector<std::string> order;
  layer->onReceivedCoin.push_back([&](const CurrencyConfig& c, float share) {
    EXPECT_EQ(c.currencyName, ui::CurrencyName::PayPal);
    shares.push_back(share);
    order.push_back("share");
  });
  float displayed = 0.0f;
  // A second listener on the same event adds up the shares as a balance display would, which also
  // shows that each listener gets every share.
  layer->onReceivedCoin.push_back([&](const CurrencyConfig&, float share) { displayed += share; });
  int completions = 0;
  layer->ShowCoins(config, engine::Vector2{0, 0}, &target->GetTransform(), 1.0f, 0,
                   [&] {
                     ++completions;
                     order.push_back("done");
                   },
                   1.0f);
  // No time has been stepped yet, so this looks at the coins just launched. Coins that are not
  // flying are left out.
  for (const auto& h : layer->CoinPool())
    if (h->IsFlying()) EXPECT_EQ(h->image->sprite, config.collectSprite);

  // Landings are spread out: by 0.5 s some shares have been paid but the flight is not complete,
  // and by 1.1 s all twenty have arrived.
  d.StepSeconds(0.5);
  EXPECT_GT(shares.size(), 0u) << "the fastest coins land before the slowest";
  EXPECT_EQ(completions, 0);
  d.StepSeconds(0.6);
  // This must stop the test on a wrong count, because order.back() below needs a list that is not
  // empty.
  ASSERT_EQ(shares.size(), 20u);
  for (float s : shares) EXPECT_FLOAT_EQ(s, 0.05f);
  // Twenty float additions of 0.05 gather rounding error, so the sum is compared with a tolerance.
  EXPECT_NEAR(displayed, 1.0f, 1e-5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(order.back(), "done") << "the completion runs after every share";
  // The pool is checked 1.5 s after launch, not at the moment of the last share, to give the last
  // coins time to be switched off.
  d.StepSeconds(0.4);
  EXPECT_EQ(IdleCoins(), static_cast<int>(layer->CoinPool().size())) << "landed coins return to the pool";
}

TEST_F(CoinLayerTest, TwoOverlappingFlightsGrowThePoolToFortyAndReuseIt) {
  ASSERT_NE(layer, nullptr);
  const size_t initial = layer->CoinPool().size();
  EXPECT_EQ(initial, 1u) << "the template coin under \"Coins\" starts the pool";
  layer->ShowCoins(config, engine::Vector2{0, 0}, &target->GetTransform(), 1.0f, 0, {}, 1.0f);
  // The first flight takes the template coin and adds 19 more, 1 + 19 = 20.
  EXPECT_EQ(layer->CoinPool().size(), 20u);
  d.StepSeconds(0.2);
  // Only 0.2 s into the first flight all twenty coins are still busy, so the second flight has to
  // add twenty of its own.
  layer->ShowCoins(config, engine::Vector2{0, 0}, &target->GetTransform(), 1.0f, 0, {}, 1.0f);
  EXPECT_EQ(layer->CoinPool().size(), 40u);
  // Two seconds outlast both flights, so all forty coins are idle before the third flight asks for
  // twenty of them.
  d.StepSeconds(2.0);
  EXPECT_EQ(IdleCoins(), 40);
  layer->ShowCoins(config, engine::Vector2{0, 0}, &target->GetTransform(), 2.0f, 0, {}, 1.0f);
  EXPECT_EQ(layer->CoinPool().size(), 40u) << "idle coins are reused";
}

TEST_F(CoinLayerTest, CoinsReachATargetThatMovesDuringTheFlight) {
  ASSERT_NE(layer, nullptr);
  layer->ShowCoins(config, engine::Vector2{-300, -600}, &target->GetTransform(), 1.0f, 0, {}, 1.0f);
  d.StepSeconds(0.2);
  target->GetRectTransform()->anchoredPosition = {-400, 900};
  // Read after the move and as a world position, because the coins are compared in world space
  // while anchoredPosition is relative to the canvas.
  const engine::Vector3 moved = target->GetTransform().Position();
  d.StepSeconds(1.0);
  CollectTweenUI* slowest = nullptr;
  // The coin with index 0 is followed as the slowest of the flight, so it is still under way when
  // the target moves at 0.2 s. Ending on the new place shows that the end point is not fixed at
  // launch.
  for (const auto& h : layer->CoinPool())
    if (h->index == 0) slowest = h.Get();
  ASSERT_NE(slowest, nullptr);
  EXPECT_NEAR(slowest->GetTransform().Position().x, moved.x, 0.01f);
  EXPECT_NEAR(slowest->GetTransform().Position().y, moved.y, 0.01f);
}

TEST_F(CoinLayerTest, BezierPointsAndTheStandaloneCoin) {
  const engine::Vector3 a{0, 0, 0}, m{100, 200, 0}, b{200, 0, 0};
  EXPECT_EQ(CollectTweenUI::GetBezierPos(0.0f, a, m, b), a);
  EXPECT_EQ(CollectTweenUI::GetBezierPos(1.0f, a, m, b), b);
  // Halfway along a quadratic curve the weights are 0.25, 0.5 and 0.25: x = 0.5 * 100 + 0.25 * 200
  // = 100 and y = 0.5 * 200 = 100. The curve is pulled towards the middle point but does not reach
  // it.
  const engine::Vector3 mid = CoinTween::GetBezierPos(0.5f, a, m, b);
  EXPECT_FLOAT_EQ(mid.x, 100.0f);
  EXPECT_FLOAT_EQ(mid.y, 100.0f);

  engine::GameObject* go = d.engine.CreateGameObject("Key", canvas, engine::TransformKind::Rect);
  auto* coin = go->AddComponent<CoinTween>();
  int returned = 0;
  coin->Move(a, m, b, [&] { ++returned; });
  // The move ends between 0.5 s and 1.05 s and calls back once. The object is expected to be
  // inactive only by 1.45 s, so the callback must not be taken as the moment it disappears.
  d.StepSeconds(0.5);
  EXPECT_EQ(returned, 0);
  d.StepSeconds(0.55);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(go->GetTransform().Position(), b);
  d.StepSeconds(0.4);
  EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(CoinLayerTest, RisingLabelsArePooledAndFadeOut) {
  ASSERT_NE(layer, nullptr);
  layer->ShowRisingCollectTween(config, {0, 100}, "+0.50", 40.0f);
  ASSERT_EQ(layer->risingTweenList.size(), 1u) << "the template label is the first pooled one";
  // The pointer refers to the component and not to the list entry, so it stays usable when the
  // next call makes the list grow.
  CurrencyRisingTween* label = layer->risingTweenList[0].Get();
  EXPECT_TRUE(label->GetGameObject().ActiveSelf());
  EXPECT_EQ(label->valueText->text, "+0.50");
  EXPECT_EQ(label->iconImg->sprite, config.collectSprite);
  layer->ShowRisingCollectTween(config, {0, 100}, "+1", 40.0f, engine::Color(1, 0.8f, 0, 1));
  EXPECT_EQ(layer->risingTweenList.size(), 2u) << "a busy label is not reused";
  d.StepSeconds(1.0);
  // The label started at y = 100 with a rise of 40, so after one second it is near 140.
  EXPECT_NEAR(label->GetGameObject().GetRectTransform()->anchoredPosition.y, 140.0f, 1.0f);
  d.StepSeconds(2.2);
  EXPECT_FALSE(label->GetGameObject().ActiveSelf());
  // After 3.2 s the first label is inactive and free again, so a third request leaves the list at
  // two.
  layer->ShowRisingCollectTween(config, {0, 0}, "+2", 10.0f);
  EXPECT_EQ(layer->risingTweenList.size(), 2u);
}

}  // namespace
}  // namespace reward
