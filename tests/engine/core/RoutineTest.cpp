/*
 * Steps an engine frame by frame and checks when coroutines resume, how they nest and what ends
 * them. StartCoroutine runs a body up to its first suspension; after that, stepped frames poll the
 * pending wait and resume the body once it is done. Runner leaves a trace of its progress in
 * steps, while a shared live count shows whether a coroutine frame still exists. The later tests
 * cover waits with a result and waits on a condition.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"

namespace engine {
namespace {

// Owner component for the tests. Its routines append to the same steps vector, so the order of
// entries shows how they interleave.
struct Runner : Component {
  std::vector<std::string> steps;

  Routine WaitScaled(double seconds) {
    steps.push_back("begin");
    co_await WaitForSeconds(seconds);
    steps.push_back("end");
  }
  Routine WaitReal(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    steps.push_back("real");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      // The frame number is read after the resume, so it names the frame in which the wait ended.
      steps.push_back("frame " + std::to_string(GetTime().FrameCount()));
    }
  }
  Routine Child(std::string name) {
    steps.push_back(name + " in");
    co_await NextFrame();
    steps.push_back(name + " out");
  }
  Routine Parent() {
    steps.push_back("parent in");
    co_await Child("a");
    co_await Child("b");
    steps.push_back("parent out");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken routine");
  }
  Routine ThrowsInChild() {
    co_await NextFrame();
    throw std::logic_error("child failed");
  }
  Routine CatchesChild() {
    try {
      co_await ThrowsInChild();
    } catch (const std::logic_error& e) {
      steps.push_back(std::string("caught ") + e.what());
    }
  }
};

// Counts live frames through a local whose destructor runs when the frame is destroyed.
struct FrameGuard {
  std::shared_ptr<int> live;
  // The count is shared, so the test can still read it after the frame is gone.
  explicit FrameGuard(std::shared_ptr<int> l) : live(std::move(l)) { ++*live; }
  ~FrameGuard() { --*live; }
};

Routine Forever(std::shared_ptr<int> live, int* resumes) {
  // The guard exists only once the body has begun to run; a routine that is refused at the start
  // leaves the count alone.
  FrameGuard guard(live);
  for (;;) {
    co_await NextFrame();
    ++*resumes;
  }
}

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroAndRealtimeWaitDoesNot) {
  TestDriver d(0.1);
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  r->StartCoroutine(r->WaitScaled(0.5));
  r->StartCoroutine(r->WaitReal(0.5));
  // "begin" is there before any frame is stepped, because starting a routine runs it to its first
  // wait.
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
  d.engine.GetTime().SetTimeScale(0.0f);
  // 20 frames of 0.1 s are 2 s of real time but no scaled time, so only the realtime wait of 0.5 s
  // ends.
  d.StepFrames(20);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real"}));
  d.engine.GetTime().SetTimeScale(1.0f);
  d.StepFrames(4);
  // Only 0.4 s of scaled time has passed so far, so "end" must still be missing.
  EXPECT_EQ(r->steps.size(), 2u);
  d.StepFrame();  // 0.5 s of scaled time reached
  EXPECT_EQ(r->steps.back(), "end");
}

TEST(Routine, NextFrameResumesOncePerFrameStartingWithTheNextOne) {
  TestDriver d;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  d.StepFrame();  // frame 1
  r->StartCoroutine(r->Frames(3));
  EXPECT_TRUE(r->steps.empty());
  d.StepFrames(3);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
}

TEST(Routine, AwaitingAnotherRoutineRunsItInline) {
  TestDriver d;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Parent());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"parent in", "a in"}));
  d.StepFrame();
  // One frame finishes the first child and also enters the second: the parent goes on at once when
  // a child ends, without losing a frame.
  EXPECT_EQ(r->steps, (std::vector<std::string>{"parent in", "a in", "a out", "b in"}));
  d.StepFrame();
  EXPECT_EQ(r->steps.back(), "parent out");
  // Finished routines are removed, so nothing remains registered.
  EXPECT_EQ(d.engine.Routines().Count(), 0u);
}

TEST(Routine, DiesUnrunWhenOwnerIsDestroyedOrDeactivatedButNotWhenDisabled) {
  TestDriver d;
  auto live = std::make_shared<int>(0);
  int resumes = 0;
  auto* go = d.engine.CreateGameObject("R");
  auto* r = go->AddComponent<Runner>();

  // Disabling only the component keeps it running.
  r->StartCoroutine(Forever(live, &resumes));
  r->SetEnabled(false);
  d.StepFrames(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_EQ(*live, 1);

  // Deactivating the object destroys the frame at once.
  go->SetActive(false);
  EXPECT_EQ(*live, 0);
  d.StepFrames(2);
  EXPECT_EQ(resumes, 2);

  // Starting on an inactive object is refused.
  LogCapture log;
  // The handle returned for a refused start converts to false.
  EXPECT_FALSE(r->StartCoroutine(Forever(live, &resumes)));
  EXPECT_TRUE(log.Contains("ignored: the object is inactive"));
  EXPECT_EQ(*live, 0);

  // Destroying the owner ends it too, nested children included.
  go->SetActive(true);
  r->SetEnabled(true);
  r->StartCoroutine(Forever(live, &resumes));
  auto* parent = d.engine.CreateGameObject("P")->AddComponent<Runner>();
  // The lambda captures nothing and takes its state as parameters. Parameters are copied into the
  // coroutine frame, whereas captures stay in the closure object, which may be gone by the time
  // the routine resumes.
  auto nested = [](std::shared_ptr<int> l, int* n) -> Routine { co_await Forever(l, n); };
  parent->StartCoroutine(nested(live, &resumes));
  // One frame belongs to the routine on R, the other to the child awaited by the nested one.
  EXPECT_EQ(*live, 2);
  d.engine.Destroy(go);
  d.engine.Destroy(&parent->GetGameObject());
  // The counts are checked after a full frame, by which time both destroyed objects must have
  // released their routines.
  d.StepFrame();
  EXPECT_EQ(*live, 0);
  // Remembers the count so that the following frames can prove that nothing resumes any more.
  const int before = resumes;
  d.StepFrames(3);
  EXPECT_EQ(resumes, before);
  EXPECT_EQ(d.engine.Routines().Count(), 0u);
}

TEST(Routine, StopCoroutineAndStopAllDestroyFrames) {
  TestDriver d;
  auto live = std::make_shared<int>(0);
  int resumes = 0;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  auto a = r->StartCoroutine(Forever(live, &resumes));
  r->StartCoroutine(Forever(live, &resumes));
  EXPECT_EQ(*live, 2);
  r->StopCoroutine(a);
  r->StopCoroutine(a);  // stale: ignored
  // The repeated stop must not hit the second routine, which is still alive here.
  EXPECT_EQ(*live, 1);
  EXPECT_FALSE(d.engine.Routines().IsRunning(a));
  r->StopAllCoroutines();
  EXPECT_EQ(*live, 0);
}

TEST(Routine, StoppingItselfWhileRunningEndsAtTheNextSuspension) {
  TestDriver d;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  int after = 0;
  // The routine asks for its own end while its frame is executing, so the frame cannot be
  // destroyed on the spot.
  auto self = [](Runner* owner, int* counter) -> Routine {
    owner->StopAllCoroutines();
    ++*counter;  // runs: the stop takes effect when the routine suspends
    co_await NextFrame();
    ++*counter;
  };
  r->StartCoroutine(self(r, &after));
  d.StepFrames(2);
  // The first increment ran before the suspension; the second one is never reached.
  EXPECT_EQ(after, 1);
}

TEST(Routine, ExceptionsAreLoggedAndPropagateFromChildToParent) {
  TestDriver d;
  LogCapture log;
  auto* r = d.engine.CreateGameObject("Host")->AddComponent<Runner>();
  r->StartCoroutine(r->Throws());
  r->StartCoroutine(r->CatchesChild());
  d.StepFrames(2);
  EXPECT_TRUE(log.Contains("Routine Runner on \"Host\" failed: broken routine"));
  // An exception leaving the child is rethrown at the parent's co_await, where the catch block
  // sees it.
  EXPECT_EQ(r->steps, (std::vector<std::string>{"caught child failed"}));
  // Only the uncaught exception is logged; the one the parent handled leaves no entry.
  EXPECT_EQ(log.Count("failed"), 1u);
}

Routine Hold(std::shared_ptr<int> token) {
  (void)token;
  co_await NextFrame();
}

TEST(Routine, MoveAssignmentDestroysTheOverwrittenFrame) {
  // Each unstarted frame holds a copy of its parameter: use_count tells how many are alive.
  auto token = std::make_shared<int>(0);
  Routine a = Hold(token);
  Routine b = Hold(token);
  // The test's own token plus one copy in each of the two frames makes 3.
  EXPECT_EQ(token.use_count(), 3);
  a = std::move(b);
  // The frame a held before is destroyed and b's is taken over, not copied, so one frame and the
  // token remain.
  EXPECT_EQ(token.use_count(), 2);
  a = Routine();
  EXPECT_EQ(token.use_count(), 1);
}

// A custom wait of the kind the HTTP client writes: state filled through the dispatcher.
struct ReplyWait {
  explicit ReplyWait(std::shared_ptr<std::optional<int>> r) : reply(std::move(r)) {}
  std::shared_ptr<std::optional<int>> reply;
  bool Poll(const Time&) const { return reply->has_value(); }
  int Result() const { return **reply; }
};

TEST(Routine, CustomWaitResumesWithItsResult) {
  TestDriver d;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  auto reply = std::make_shared<std::optional<int>>();
  int got = 0;
  auto body = [](std::shared_ptr<std::optional<int>> state, int* out) -> Routine {
    *out = co_await ReplyWait(state);
  };
  r->StartCoroutine(body(reply, &got));
  d.StepFrames(3);
  EXPECT_EQ(got, 0);
  // The worker only posts a job; the reply itself is written when the engine runs that job during
  // a frame. Joining before the step makes sure the job is already queued.
  std::thread worker([dispatcher = d.engine.DispatcherPtr(), reply] {
    dispatcher->Post([reply] { *reply = 42; });
  });
  worker.join();
  d.StepFrame();  // job runs at the input phase, the wait is polled after Update
  EXPECT_EQ(got, 42);
}

TEST(Routine, AWaitBegunDuringUpdateIsFirstPolledNextFrame) {
  struct Starter : Component {
    int* resumedAt = nullptr;
    bool started = false;
    void Update() override {
      // Keeps Update from starting another routine in each later frame.
      if (started) return;
      started = true;
      // The component is passed as an argument because this temporary lambda is gone long before
      // the routine resumes.
      StartCoroutine([](Starter* self) -> Routine {
        co_await WaitUntil([] { return true; });
        *self->resumedAt = int(self->GetTime().FrameCount());
      }(this));
    }
  };
  TestDriver d;
  int resumedAt = 0;
  // The pointer has to be set before the first step, since the routine started by Update writes
  // through it.
  d.engine.CreateGameObject("S")->AddComponent<Starter>()->resumedAt = &resumedAt;
  d.StepFrame();
  EXPECT_EQ(resumedAt, 0);
  d.StepFrame();
  // The condition is true from the start, yet the routine started in frame 1 goes on only in frame
  // 2.
  EXPECT_EQ(resumedAt, 2);
}

TEST(Routine, WaitUntilPollsEachFrame) {
  TestDriver d;
  auto* r = d.engine.CreateGameObject("R")->AddComponent<Runner>();
  bool flag = false;
  bool done = false;
  auto body = [](bool* f, bool* out) -> Routine {
    co_await WaitUntil([f] { return *f; });
    *out = true;
  };
  r->StartCoroutine(body(&flag, &done));
  d.StepFrames(3);
  EXPECT_FALSE(done);
  flag = true;
  d.StepFrame();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
