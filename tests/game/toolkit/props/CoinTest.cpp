#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/Water.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class CoinTest : public testing::PropsFixture {
 protected:
  // A row of coins resting on the floor under one Coins container.
  Coins* Row(int n, float x0 = -100) {
    auto* box = Container("Coins");
    for (int i = 0; i < n; ++i) Drop(box, {x0 + 60.0f * float(i), -360})->AddComponent<Coin>();
    auto* hidden = Drop(box, {400, -360});  // inactive at creation: not one of them
    hidden->AddComponent<Coin>();
    hidden->SetActive(false);
    coins = box->AddComponent<Coins>();
    coins->coinNumChangeDo.AddListener([this] { ++changes; });
    box->SetActive(true);
    return coins;
  }
  void Lava(engine::Vector2 at) {
    auto* lava = Container("Lava");
    Drop(lava, at)->AddComponent<Water>()->waterType = WaterType::rock;
    lava->SetActive(true);
  }

  Coins* coins = nullptr;
  int changes = 0;
};

// Lava burns, the hero collects, and a coin reached by both counts for whichever came first.
TEST_F(CoinTest, EachCoinCountsOnceBurntOrCollected) {
  Floor();
  Row(3);
  EXPECT_EQ(coins->GetMaxCount(), 3);
  EXPECT_EQ(coins->currNum, 3);
  Lava({-100, 0});  // onto the first coin
  People* hero = Person("Hero", PeopleType::Chara, {300, -300}, Status::WalkLeft);
  int collected = 0;
  hero->collectCoinDo.AddListener([&] { ++collected; });
  ASSERT_TRUE(d.StepUntil([&] { return coins->currNum == 0 || hero->IsDie(); }, 600));
  EXPECT_EQ(coins->killNum + coins->collectNum, 3);
  EXPECT_EQ(coins->killNum, 1);
  EXPECT_EQ(coins->collectNum, collected);
  EXPECT_EQ(changes, 3);
  // Nothing counts twice: a collected or burnt coin taken again changes nothing.
  Coin* any = coins->GetGameObject().Children()[1]->GetComponent<Coin>();
  coins->RemoveCoin(any, Coins::kBurnt);
  any->KillCoin();
  any->CollectCoin({0, 0}, [&] { ++collected; });
  d.StepSeconds(0.5);
  EXPECT_EQ(coins->killNum + coins->collectNum, 3);
  EXPECT_EQ(changes, 3);
}

TEST_F(CoinTest, ACoinBeingCollectedIsNotBurnt) {
  Floor();
  Row(1, 0);
  Coin* coin = coins->GetGameObject().Children()[0]->GetComponent<Coin>();
  coin->CollectCoin({0, 300}, nullptr);
  Lava({0, -250});
  d.StepSeconds(0.6);
  EXPECT_EQ(coins->collectNum, 1);
  EXPECT_EQ(coins->killNum, 0);
}

TEST_F(CoinTest, CoinsFallingOutOfThePlayfieldAreTakenOut) {
  Row(2);  // no floor
  d.StepSeconds(3.0);
  EXPECT_EQ(coins->lostNum, 2);
  EXPECT_EQ(coins->currNum, 0);
  EXPECT_EQ(coins->collectNum + coins->killNum, 0);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace game
