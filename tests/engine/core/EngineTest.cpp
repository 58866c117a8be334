/*
 * Steps an engine by hand with a fixed dt and checks what one frame does: the order of its phases,
 * how many fixed steps it takes, how its clocks move, and when queued input and posted jobs are
 * delivered. Most tests register hooks or components that write to local variables, step some
 * frames, then compare. Work queued between frames has no effect until the next StepFrame, so each
 * check depends on where the steps fall. The last test covers the seeded random generator and
 * needs no engine.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TestDriver.h"

namespace engine {
namespace {

struct Recorder : Component {
  std::vector<std::string>* out = nullptr;
  void FixedUpdate() override { out->push_back("FixedUpdate"); }
  void Update() override { out->push_back("Update"); }
  void LateUpdate() override { out->push_back("LateUpdate"); }
};

TEST(Engine, FrameRunsPhasesInOrder) {
  TestDriver d(0.04);  // two fixed steps per frame
  std::vector<std::string> order;
  auto* rec = d.engine.CreateGameObject("R")->AddComponent<Recorder>();
  rec->out = &order;
  // The returned lambda copies name, because the parameter is gone once hook returns, but refers
  // to order, which lives as long as the test.
  auto hook = [&](const char* name) { return [&order, name](Engine&) { order.push_back(name); }; };
  d.engine.AddHook(FramePhase::Render, hook("Render"));
  d.engine.AddHook(FramePhase::EndOfFrame, hook("EndOfFrame"));
  d.engine.AddHook(FramePhase::Tweens, hook("Tweens"));
  d.engine.AddHook(FramePhase::ContactCallbacks, hook("Contacts"));
  d.engine.AddHook(FramePhase::PhysicsStep, hook("Physics"));
  d.engine.AddHook(FramePhase::InputEvents, hook("Input"));
  // Registered after the plain Input hook but expected before it: the lower order value wins over
  // registration order within a phase.
  d.engine.AddHook(FramePhase::InputEvents, hook("Input first"), -1);
  d.engine.Dispatcher().Post([&] { order.push_back("Dispatched"); });
  auto* owner = d.engine.CreateGameObject("Owner");
  auto* probe = owner->AddComponent<Recorder>();
  probe->out = &order;
  // Disabling the probe keeps its own Update lines out of the list, yet its coroutine must still
  // run. That is why each update phase shows up for one recorder only, while "Routine" is present.
  probe->SetEnabled(false);
  // The list is passed as an argument, not captured: the lambda object dies at the end of this
  // statement, whereas the coroutine frame keeps its own copy of its parameters.
  probe->StartCoroutine([](std::vector<std::string>* o) -> Routine {
    co_await NextFrame();
    o->push_back("Routine");
  }(&order));
  d.engine.Timers().After(0.0, [&] { order.push_back("Timer"); });
  d.StepFrame();
  // Each of the two fixed steps runs physics, then contacts, then FixedUpdate, and the second step
  // starts only after the first has finished. Hooks were added in a jumbled order, so this list
  // can only come from the phases.
  EXPECT_EQ(order, (std::vector<std::string>{"Dispatched", "Input first", "Input", "Physics", "Contacts",
                                             "FixedUpdate", "Physics", "Contacts", "FixedUpdate",
                                             "Update", "Routine", "Timer", "Tweens", "LateUpdate",
                                             "Render", "EndOfFrame"}));
}

TEST(Engine, FixedStepsFollowScaledTimeAndAreCapped) {
  struct Fixed : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  struct Case {
    double dt;
    float scale;
    int frames;
    int expectedSteps;
  };
  // Steps are scaled time divided by the 0.02 s fixed step: 10 frames of 0.01 s make 0.1 s, so 5
  // steps. In the last row 1/3 s would allow 16 steps, and the cap cuts them to 8.
  const Case cases[] = {
      {1.0 / 60.0, 1.0f, 60, 50},  // 1 s
      {0.02, 1.0f, 10, 10},
      {0.01, 1.0f, 10, 5},
      {0.02, 0.0f, 100, 0},        // paused
      {0.02, 0.5f, 10, 5},
      {1.0, 1.0f, 1, 8},           // capped at kMaxFixedStepsPerFrame (1 s clamps to 1/3 s too)
  };
  for (const Case& c : cases) {
    TestDriver d(c.dt);
    d.engine.GetTime().SetTimeScale(c.scale);
    auto* f = d.engine.CreateGameObject("F")->AddComponent<Fixed>();
    d.StepFrames(c.frames);
    EXPECT_EQ(f->steps, c.expectedSteps)
        << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST(Engine, TimeAdvancesOnlyByTheGivenDt) {
  TestDriver d(0.25);
  d.engine.GetTime().SetTimeScale(0.5f);
  d.StepFrames(4);
  // Held by reference, so the check after Step(-1.0) reads the live clock. Four frames of 0.25 s
  // make 1.0 s of real time and, at half scale, 0.5 s of scaled time.
  const Time& t = d.engine.GetTime();
  EXPECT_EQ(t.FrameCount(), 4u);
  EXPECT_DOUBLE_EQ(t.RealtimeSinceStartup(), 1.0);
  EXPECT_DOUBLE_EQ(t.ScaledTime(), 0.5);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.25f);
  d.engine.Step(-1.0);  // a bad dt is a zero frame
  EXPECT_DOUBLE_EQ(t.RealtimeSinceStartup(), 1.0);
}

TEST(Engine, InputEventsReachInputHooksInTheNextFrame) {
  TestDriver d;
  std::vector<InputEvent> seen;
  d.engine.AddHook(FramePhase::InputEvents, [&](Engine& e) {
    seen.insert(seen.end(), e.FrameInput().begin(), e.FrameInput().end());
  });
  d.PointerDown({10, 20}, 3);
  d.KeyDown(97);
  d.Text("é");
  d.Wheel({0, 1});
  EXPECT_TRUE(seen.empty());
  d.StepFrame();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, InputEventType::PointerDown);
  EXPECT_EQ(seen[0].fingerId, 3);
  EXPECT_EQ(seen[0].position, (Vector2{10, 20}));
  EXPECT_EQ(seen[1].keyCode, 97);
  EXPECT_EQ(seen[2].text, "é");
  EXPECT_EQ(seen[3].wheel, (Vector2{0, 1}));
  seen.clear();
  d.StepFrame();
  EXPECT_TRUE(seen.empty());  // delivered once

  // The driver's gestures spread over frames: one event per frame.
  std::vector<std::pair<uint64_t, InputEventType>> timeline;
  // The first hook stays registered, so seen collects the drag as well, and its last entry gives
  // the position of the release.
  d.engine.AddHook(FramePhase::InputEvents, [&](Engine& e) {
    for (const auto& ev : e.FrameInput()) timeline.emplace_back(e.GetTime().FrameCount(), ev.type);
  });
  const uint64_t start = d.engine.GetTime().FrameCount();
  // Drag steps the frames itself. Three moves give five events: down in frame start + 1, moves in
  // start + 2 to start + 4, up in start + 5.
  d.Drag({0, 0}, {30, 0}, 3);
  ASSERT_EQ(timeline.size(), 5u);
  EXPECT_EQ(timeline.front(), std::make_pair(start + 1, InputEventType::PointerDown));
  EXPECT_EQ(timeline[3], std::make_pair(start + 4, InputEventType::PointerMove));
  EXPECT_EQ(timeline.back(), std::make_pair(start + 5, InputEventType::PointerUp));
  EXPECT_EQ(seen.back().position, (Vector2{30, 0}));
}

TEST(Engine, DispatcherRunsJobsFromOtherThreadsOnTheMainThread) {
  TestDriver d;
  const auto mainId = std::this_thread::get_id();
  std::atomic<int> onMain{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, dispatcher = d.engine.DispatcherPtr()] {
      // Each job adds 1 only when it runs on the test's thread, so a total of 4 × 100 = 400 shows
      // both that no job was lost and that none ran on a worker.
      for (int i = 0; i < 100; ++i)
        dispatcher->Post([&] { onMain += std::this_thread::get_id() == mainId; });
    });
  for (auto& t : workers) t.join();
  EXPECT_EQ(onMain, 0);
  d.StepFrame();
  EXPECT_EQ(onMain, 400);
}

TEST(Engine, DispatcherOutlivingTheEngineDropsLatePosts) {
  // Declared outside the block so that this shared pointer keeps the dispatcher alive after the
  // engine is gone. The job queued before the teardown must be dropped, just like the one posted
  // after it.
  std::shared_ptr<MainThreadDispatcher> dispatcher;
  bool ran = false;
  {
    TestDriver d;
    dispatcher = d.engine.DispatcherPtr();
    dispatcher->Post([&] { ran = true; });
  }
  dispatcher->Post([&] { ran = true; });
  EXPECT_EQ(dispatcher->Drain(), 0u);
  EXPECT_FALSE(ran);
}

TEST(Engine, HooksCanBeRemovedAndExceptionsAreLogged) {
  TestDriver d;
  LogCapture log;
  int runs = 0;
  // Declared before AddHook because the lambda captures it by reference. The id is read only when
  // the hook runs, and by then it has been assigned.
  HookId self;
  self = d.engine.AddHook(FramePhase::Render, [&](Engine& e) {
    ++runs;
    e.RemoveHook(self);
  });
  // Expected three times in three frames: a throwing hook stays registered, and the hook that
  // removes itself in the first frame must not make the loop skip this one.
  d.engine.AddHook(FramePhase::Render, [](Engine&) { throw std::runtime_error("render broke"); });
  d.StepFrames(3);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.Count("Frame hook failed: render broke"), 3u);
}

TEST(Engine, SubsystemsOutliveSceneObjects) {
  struct World : Subsystem {
    bool alive = true;
    ~World() override { alive = false; }
  };
  struct User : Component {
    bool* sawWorld = nullptr;
    // Runs while the engine is being destroyed. The result goes through a pointer to a variable
    // outside the block, because the component no longer exists when it is checked.
    void OnDestroy() override { *sawWorld = GetEngine().GetSubsystem<World>() != nullptr; }
  };
  bool sawWorld = false;
  {
    Engine engine;
    engine.AddSubsystem<World>();
    engine.CreateGameObject("U")->AddComponent<User>()->sawWorld = &sawWorld;
  }
  EXPECT_TRUE(sawWorld);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
  bool sawLow = false, sawHigh = false;
  // Integer ranges exclude the upper bound, so Range(-2, 3) yields -2 to 2. With five possible
  // values, 2000 draws are all but certain to hit both ends. The float check also accepts the
  // upper bound itself.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLow |= v == -2;
    sawHigh |= v == 2;
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace engine
