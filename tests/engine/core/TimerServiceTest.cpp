/*
 * Checks timers against a driver that advances 0.1 s per frame: ownership, firing order, clocks,
 * and changes made from inside callbacks. A timer may be tied to an object or component and is
 * then dropped along with it. Due timers run in one phase of the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

TEST(TimerService, OwnerLessTimerOutlivesItsSchedulerAndOwnedOneDiesWithItsOwner) {
  TestDriver d(0.1);
  auto* scheduler = d.engine.CreateGameObject("Scheduler");
  int ownerless = 0, owned = 0;
  d.engine.Timers().After(0.5, [&] { ++ownerless; });
  d.engine.Timers().After(0.5, [&] { ++owned; }, scheduler);
  d.engine.Timers().Every(0.2, [&] { ++owned; }, &scheduler->GetTransform());  // owned by a child component
  d.engine.Destroy(scheduler);
  d.StepSeconds(1.0);
  EXPECT_EQ(ownerless, 1);
  EXPECT_EQ(owned, 0);
  // One timer has fired and two lost their owner, so none remain, not even the repeating one.
  EXPECT_EQ(d.engine.Timers().Count(), 0u);
}

TEST(TimerService, FiresInDueOrderAndLoops) {
  TestDriver d(0.1);
  std::vector<std::string> fired;
  auto& timers = d.engine.Timers();
  timers.After(0.3, [&] { fired.push_back("late"); });
  timers.After(0.1, [&] { fired.push_back("early"); });
  timers.After(0.3, [&] { fired.push_back("late2"); });
  auto loop = timers.Every(0.2, [&] { fired.push_back("tick"); });
  d.StepFrames(5);  // t = 0.5
  // 0.1 s early, 0.2 s tick, 0.3 s late and late2, 0.4 s tick. The two timers due together fire in
  // the order they were scheduled.
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "tick", "late", "late2", "tick"}));
  EXPECT_TRUE(timers.Cancel(loop));
  // The handle is already used up, which a second Cancel reports with false.
  EXPECT_FALSE(timers.Cancel(loop));
  d.StepFrames(5);
  EXPECT_EQ(fired.size(), 5u);
}

TEST(TimerService, ScaledTimersPauseRealtimeOnesDoNot) {
  TestDriver d(0.1);
  int scaled = 0, real = 0;
  d.engine.Timers().After(0.5, [&] { ++scaled; });
  d.engine.Timers().Schedule(0.5, [&] { ++real; }, {.clock = TimeKind::Realtime});
  d.engine.GetTime().SetTimeScale(0.0f);
  // 10 frames are 1 s of real time, but at scale 0 the scaled clock does not move.
  d.StepFrames(10);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  d.engine.GetTime().SetTimeScale(2.0f);
  // 3 frames * 0.1 s * scale 2 = 0.6 s, past the 0.5 s delay.
  d.StepFrames(3);  // 0.6 s scaled
  EXPECT_EQ(scaled, 1);
}

TEST(TimerService, CancelAllCancelsEveryTimerEvenFromACallback) {
  TestDriver d(0.1);
  auto* owner = d.engine.CreateGameObject("Owner");
  int fired = 0;
  auto& timers = d.engine.Timers();
  timers.After(0.1, [&] { timers.CancelAll(); });
  // Due at the same moment as the cancelling timer, so it must be dropped although its turn in
  // this frame was about to come.
  timers.After(0.1, [&] { ++fired; });  // same frame, after the cancelling one
  timers.Every(0.3, [&] { ++fired; }, owner);
  timers.Schedule(0.4, [&] { ++fired; }, {.clock = TimeKind::Realtime});
  d.StepFrames(10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timers.Count(), 0u);
}

TEST(TimerService, CallbackMaySchedulePastCurrentTick) {
  TestDriver d(0.1);
  int chained = 0;
  auto& timers = d.engine.Timers();
  // Even a delay of 0 waits for a later frame, which keeps a timer that reschedules itself from
  // looping forever inside one frame.
  timers.After(0.1, [&] { timers.After(0.0, [&] { ++chained; }); });
  d.StepFrame();
  EXPECT_EQ(chained, 0);  // scheduled during the timers phase: next frame at the earliest
  d.StepFrame();
  EXPECT_EQ(chained, 1);
}

}  // namespace
}  // namespace engine
