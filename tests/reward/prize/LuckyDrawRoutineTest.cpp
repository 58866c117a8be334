// The lucky draw's highlight routine on a stepped clock: where the box goes, how long each step
// waits, which slot is paid, and that the draw dies with its object.

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "reward/prize/LuckyDrawRoutine.h"

namespace reward {
namespace {

class DrawOwner : public engine::Component {};

class LuckyDrawRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = driver.engine.CreateGameObject("Panel")->AddComponent<DrawOwner>();
    LuckyDrawRoutine::ObserveSteps([this](const LuckyDrawRoutine::Step& s) {
      steps.push_back(s);
      stepTimes.push_back(driver.engine.GetTime().ScaledTime());
    });
  }
  void TearDown() override {
    LuckyDrawRoutine::ForceRandomCount(std::nullopt);
    LuckyDrawRoutine::ObserveSteps(nullptr);
  }
  bool Start(int slots) {
    startTime = driver.engine.GetTime().ScaledTime();
    return draw.Start(
        *owner, slots, [this](int slot) { boxAt = slot; }, [this](int slot) { paid.push_back(slot); });
  }

  engine::TestDriver driver{0.01};
  DrawOwner* owner = nullptr;
  LuckyDrawRoutine draw;
  std::vector<LuckyDrawRoutine::Step> steps;
  std::vector<double> stepTimes;
  std::vector<int> paid;
  int boxAt = -1;
  double startTime = 0;
};

// randomCount constant steps over 0, 1, ... mod n, ten slowing steps after them, and the slot
// under the box is paid once, 0.5 s after the last step.
TEST_F(LuckyDrawRoutineTest, StepsAndPaidSlot) {
  struct Case {
    int randomCount, slots, lastConstantSlot, paidSlot;
  };
  const Case cases[] = {{30, 8, 5, 7}, {49, 8, 0, 2}, {30, 10, 9, 9}, {41, 3, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.randomCount << " steps over " << c.slots << " slots");
    steps.clear();
    stepTimes.clear();
    paid.clear();
    LuckyDrawRoutine::ForceRandomCount(c.randomCount);
    ASSERT_TRUE(Start(c.slots));
    EXPECT_TRUE(draw.Running());
    EXPECT_FALSE(Start(c.slots));  // one draw at a time
    driver.StepSeconds(LuckyDrawRoutine::Duration(c.randomCount) - 0.05);
    EXPECT_TRUE(paid.empty());
    driver.StepSeconds(0.1);
    ASSERT_EQ(paid, std::vector<int>{c.paidSlot});
    EXPECT_EQ(paid[0], LuckyDrawRoutine::LandingSlot(c.randomCount, c.slots));
    EXPECT_FALSE(draw.Running());
    EXPECT_EQ(boxAt, c.paidSlot);

    ASSERT_EQ(steps.size(), static_cast<size_t>(c.randomCount + 10));
    for (int i = 0; i < c.randomCount + 10; ++i) {
      EXPECT_EQ(steps[i].number, i);
      EXPECT_EQ(steps[i].slot, i % c.slots);
    }
    EXPECT_EQ(steps[c.randomCount - 1].slot, c.lastConstantSlot);
    // The waits: 0.1 s at constant pace, then 0.1, 0.2, ... 1.0 s, measured on the clock.
    double before = startTime;
    for (int i = 0; i < c.randomCount + 10; ++i) {
      const double expected = i < c.randomCount ? 0.1 : 0.1 * (i - c.randomCount + 1);
      EXPECT_NEAR(steps[i].delay, expected, 1e-9) << "step " << i;
      EXPECT_NEAR(stepTimes[i] - before, expected, 0.011) << "step " << i;
      before = stepTimes[i];
    }
  }
  EXPECT_DOUBLE_EQ(LuckyDrawRoutine::Duration(30), 9.0);
  EXPECT_DOUBLE_EQ(LuckyDrawRoutine::Duration(49), 10.9);
}

// Without a forced count the draw takes 30 to 49 constant steps.
TEST_F(LuckyDrawRoutineTest, RandomCountInRange) {
  for (int run = 0; run < 25; ++run) {
    ASSERT_TRUE(Start(8));
    EXPECT_GE(draw.RandomCount(), 30);
    EXPECT_LE(draw.RandomCount(), 49);
    driver.StepSeconds(11.0);
    EXPECT_FALSE(draw.Running());
  }
  EXPECT_EQ(paid.size(), 25u);
}

// Hiding the panel (its object going inactive) ends the draw without paying; the next show can
// draw again.
TEST_F(LuckyDrawRoutineTest, HidingEndsTheDrawUnpaid) {
  LuckyDrawRoutine::ForceRandomCount(30);
  ASSERT_TRUE(Start(8));
  driver.StepSeconds(5.0);
  owner->GetGameObject().SetActive(false);
  EXPECT_FALSE(draw.Running());
  EXPECT_FALSE(Start(8));  // an inactive panel cannot draw
  driver.StepSeconds(10.0);
  EXPECT_TRUE(paid.empty());
  owner->GetGameObject().SetActive(true);
  ASSERT_TRUE(Start(8));
  driver.StepSeconds(9.1);
  EXPECT_EQ(paid, std::vector<int>{7});
}

}  // namespace
}  // namespace reward
