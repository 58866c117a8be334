// What an idle frame loop asks the engine before it sleeps: when the next timer or routine wait
// comes due, and whether anything needs frames now.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"

namespace engine {
namespace {

class Waiter : public Component {};

Routine WaitThen(bool& done, double seconds, bool realtime) {
  if (realtime)
    co_await WaitForSecondsRealtime(seconds);
  else
    co_await WaitForSeconds(seconds);
  done = true;
}

TEST(FrameDemand, NextDueComesFromTimersAndKnownWaitsOnTheirClocks) {
  TestDriver d;
  EXPECT_TRUE(std::isinf(d.engine.SecondsUntilDue()));  // nothing scheduled: sleep on events

  auto* owner = d.engine.CreateGameObject("A")->AddComponent<Waiter>();
  bool scaledDone = false, realDone = false;
  owner->StartCoroutine(WaitThen(scaledDone, 5.0, false));
  EXPECT_NEAR(d.engine.SecondsUntilDue(), 5.0, 1e-9);
  d.engine.Timers().Schedule(3.0, [] {}, {.loop = false, .clock = TimeKind::Realtime});
  EXPECT_NEAR(d.engine.SecondsUntilDue(), 3.0, 1e-9);

  // At half speed a scaled wait of 5 s is 10 real seconds away; paused, it never comes due.
  d.engine.GetTime().SetTimeScale(0.5f);
  owner->StartCoroutine(WaitThen(realDone, 1.0, true));
  EXPECT_NEAR(d.engine.SecondsUntilDue(), 1.0, 1e-9);
  d.StepSeconds(1.5);  // the realtime wait and nothing else fired
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  EXPECT_NEAR(d.engine.SecondsUntilDue(), 1.5, 0.02);  // the realtime timer at 3 s
  d.StepSeconds(1.6);
  const double scaledLeft = (5.0 - d.engine.GetTime().ScaledTime()) / 0.5;
  EXPECT_NEAR(d.engine.SecondsUntilDue(), scaledLeft, 1e-6);
  d.engine.GetTime().SetTimeScale(0.0f);
  EXPECT_TRUE(std::isinf(d.engine.SecondsUntilDue()));
}

TEST(FrameDemand, AWaitOnlyPollingCanTellIsDueAtOnce) {
  TestDriver d;
  auto* owner = d.engine.CreateGameObject("A")->AddComponent<Waiter>();
  bool ready = false;
  owner->StartCoroutine([](bool& flag) -> Routine { co_await WaitUntil([&flag] { return flag; }); }(ready));
  EXPECT_EQ(d.engine.SecondsUntilDue(), 0.0);
  ready = true;
  d.StepFrame();
  EXPECT_TRUE(std::isinf(d.engine.SecondsUntilDue()));
}

TEST(FrameDemand, WantsFrameForRequestsInputStartsAndBusyActivities) {
  TestDriver d;
  d.StepFrame();
  EXPECT_FALSE(d.engine.WantsFrame());

  d.engine.RequestFrame();
  EXPECT_TRUE(d.engine.WantsFrame());
  d.StepFrame();  // a request lasts until the next step
  EXPECT_FALSE(d.engine.WantsFrame());

  d.KeyDown(32);
  EXPECT_TRUE(d.engine.WantsFrame());
  d.StepFrame();
  EXPECT_FALSE(d.engine.WantsFrame());

  d.engine.CreateGameObject("B")->AddComponent<Waiter>();  // Start runs next frame
  EXPECT_TRUE(d.engine.WantsFrame());
  d.StepFrame();
  EXPECT_FALSE(d.engine.WantsFrame());

  d.engine.Dispatcher().Post([] {});
  EXPECT_TRUE(d.engine.WantsFrame());
  d.StepFrame();

  bool busy = true;
  const uint64_t id = d.engine.AddActivity([&busy] { return busy; });
  EXPECT_TRUE(d.engine.WantsFrame());
  busy = false;
  EXPECT_FALSE(d.engine.WantsFrame());
  busy = true;
  d.engine.RemoveActivity(id);
  EXPECT_FALSE(d.engine.WantsFrame());
}

TEST(FrameDemand, APostedJobWakesTheLoopFromTheWorkerThread) {
  TestDriver d;
  int wakes = 0;
  d.engine.Dispatcher().SetWakeup([&wakes] { ++wakes; });
  d.engine.Dispatcher().Post([] {});
  EXPECT_EQ(wakes, 1);
  d.engine.Dispatcher().SetWakeup({});
  d.engine.Dispatcher().Post([] {});
  EXPECT_EQ(wakes, 1);
}

}  // namespace
}  // namespace engine
