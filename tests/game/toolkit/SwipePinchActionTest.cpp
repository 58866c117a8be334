// The budgets of SwipeAction and the confirmation rules of PinchAction, called as the gesture
// bindings call them.

#include "engine/ui/Image.h"
#include "game/toolkit/PinchAction.h"
#include "game/toolkit/SwipeAction.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class SwipeActionTest : public testing::ToolkitFixture {
 protected:
  SwipeActionTest() {
    picture = Element("Picture", {0, 0});
    revealed = Element("Revealed", {0, 0});
    revealed->SetActive(false);
    rod = Element("Rod", {0, -200}, {60, 200});
    mover = Element("Mover", {0, 300});
    swipe = d.engine.CreateGameObject("Swipe")->AddComponent<SwipeAction>();
    swipe->disappear = picture;
    swipe->appear = revealed;
    swipe->move = mover;
  }
  // A reported swipe pays for one effect call, so OnSwipe has to come first.
  void Swipe(bool toLength) {
    swipe->OnSwipe();
    if (toLength)
      swipe->ToLength(rod);
    else
      swipe->FadeColor();
  }
  engine::GameObject* picture = nullptr;
  engine::GameObject* revealed = nullptr;
  engine::GameObject* rod = nullptr;
  engine::GameObject* mover = nullptr;
  SwipeAction* swipe = nullptr;
};

// FadeColor spends 5 per swipe and ToLength 7, and the picture gives way once the budget is down
// to about 50: 29 fades leave 55 and the 30th leaves 50, while 21 stretches leave 53 and the 22nd
// leaves 46.
TEST_F(SwipeActionTest, BudgetsOfThirtyAndTwentyTwoSwipes) {
  struct Case {
    bool toLength;
    int swipes;
    float left;
  };
  for (Case c : {Case{false, 30, 50.0f}, Case{true, 22, 46.0f}}) {
    SCOPED_TRACE(c.toLength ? "ToLength" : "FadeColor");
    // Both cases share one component, so the outcome of the first has to be undone before the
    // second.
    picture->SetActive(true);
    revealed->SetActive(false);
    swipe->swipeNum = 200.0f;
    played.clear();
    for (int i = 1; i < c.swipes; ++i) Swipe(c.toLength);
    EXPECT_TRUE(picture->ActiveSelf());
    EXPECT_TRUE(played.empty());
    Swipe(c.toLength);
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_TRUE(revealed->ActiveSelf());
    EXPECT_FLOAT_EQ(swipe->swipeNum, c.left);
    EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
  }
  // Each call without a reported swipe spends nothing.
  swipe->swipeNum = 200.0f;
  swipe->FadeColor();
  swipe->ToLength(rod);
  EXPECT_FLOAT_EQ(swipe->swipeNum, 200.0f);
}

TEST_F(SwipeActionTest, FadeStepsEverySecondSwipeAndTheThirtyFirstChangesNothingShown) {
  auto* image = picture->GetComponent<engine::Image>();
  std::vector<float> alphas;
  for (int i = 0; i < 6; ++i) {
    Swipe(false);
    alphas.push_back(image->color.a);
  }
  // The first two swipes leave the picture opaque; alpha then drops by 0.05 on swipes 3 and 5 and
  // holds in between.
  EXPECT_EQ(alphas, (std::vector<float>{1.0f, 1.0f, 0.95f, 0.95f, 0.9f, 0.9f}));
  for (int i = 6; i < 30; ++i) Swipe(false);
  EXPECT_FALSE(picture->ActiveSelf());
  // The swap has already happened; a further swipe must not turn the two pictures back.
  Swipe(false);
  EXPECT_FALSE(picture->ActiveSelf());
  EXPECT_TRUE(revealed->ActiveSelf());
}

TEST_F(SwipeActionTest, ToLengthLiftsAndStretches) {
  const engine::Vector3 rod0 = rod->GetTransform().Position();
  const engine::Vector3 mover0 = mover->GetTransform().Position();
  for (int i = 0; i < 4; ++i) Swipe(true);
  // Per swipe the rod rises 3, the mover rises 5 and 0.05 is added to the rod's y scale;
  // multiplying by 1.05 would give 1.2155 after four instead of 1.2. The budget loses 4 x 7 = 28.
  EXPECT_NEAR(rod->GetTransform().Position().y - rod0.y, 12.0f, 1e-3f);
  EXPECT_NEAR(mover->GetTransform().Position().y - mover0.y, 20.0f, 1e-3f);
  EXPECT_NEAR(rod->GetTransform().LocalScale().y, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(rod->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(swipe->swipeNum, 172.0f);
}

class PinchActionTest : public testing::ToolkitFixture {
 protected:
  PinchActionTest() {
    left = Element("Left", {-100, 0});
    right = Element("Right", {100, 0});
    grow = Element("Grow", {0, 300});
    reward = Element("Reward", {0, -300});
    reward->SetActive(false);
    // Inactive while the fields are set, because the component works out its targets from them
    // when it starts: -100 - 250 = -350 on the left and 100 + 250 = 350 on the right.
    auto* host = d.engine.CreateGameObject("Pinch", nullptr, engine::TransformKind::Plain, false);
    pinch = host->AddComponent<PinchAction>();
    pinch->moveLeft = left;
    pinch->moveRight = right;
    pinch->distance = 250.0f;
    pinch->go = grow;
    pinch->multiple = 2.0f;
    pinch->goList = {reward};
    host->SetActive(true);
    d.StepFrame();
  }
  engine::GameObject* left = nullptr;
  engine::GameObject* right = nullptr;
  engine::GameObject* grow = nullptr;
  engine::GameObject* reward = nullptr;
  PinchAction* pinch = nullptr;
};

// MoveLeft and MoveRight together leave a single pinch to confirm: one ConvertAction uses it up
// and the next finds nothing. Otherwise the second call would flip the reward back to hidden, as
// the call after OnPinch does further down.
TEST_F(PinchActionTest, MoversSlideOutwardsAndEveryPinchConfirmsOnce) {
  EXPECT_FLOAT_EQ(pinch->distanceLeft, -350.0f);
  EXPECT_FLOAT_EQ(pinch->distanceRight, 350.0f);
  pinch->ConvertAction();  // no pinch yet
  EXPECT_FALSE(reward->ActiveSelf());
  pinch->MoveLeft();
  pinch->MoveRight();
  pinch->ConvertAction();
  pinch->ConvertAction();  // consumed
  EXPECT_TRUE(reward->ActiveSelf());
  d.StepSeconds(0.5);
  EXPECT_NEAR(Anchored(left).x, -350.0f, 1e-3f);
  EXPECT_NEAR(Anchored(right).x, 350.0f, 1e-3f);
  pinch->OnPinch();
  pinch->ConvertAction();
  EXPECT_FALSE(reward->ActiveSelf());
  EXPECT_EQ(played.size(), 2u);
}

// The first ToBig scales by multiple, from 1 to 2, and registers a pinch. Had the second
// registered one as well, the reward would be hidden again and two haptics recorded.
TEST_F(PinchActionTest, ToBigGrowsOnlyTheFirstTime) {
  pinch->ToBig();
  d.StepSeconds(0.5);
  pinch->ConvertAction();
  pinch->ToBig();  // no second growth and no new pinch
  pinch->ConvertAction();
  d.StepSeconds(0.5);
  EXPECT_NEAR(grow->GetTransform().LocalScale().x, 2.0f, 1e-4f);
  EXPECT_TRUE(reward->ActiveSelf());
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace
}  // namespace game
