/*
 * Checks when component hooks run and in what order, from Awake through to OnDestroy. Probes write
 * a "Name.Hook" line to a shared Journal for each call. A test changes something or steps a frame,
 * then takes the lines and compares them. Take also empties the journal, so each comparison covers
 * only what happened since the previous one, and some calls to it serve just to discard start-up
 * lines. Where the per-frame lines would get in the way, Only filters them by hook name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Probe;
using Lines = std::vector<std::string>;

// Keeps only the lines of one hook kind, to check order without the per-frame noise.
Lines Only(const Lines& lines, const std::vector<std::string>& hooks) {
  // A line matches when it ends in the hook name with a dot right before it. So "Update" picks
  // "A.Update" but not "A.FixedUpdate", where the character before "Update" is a 'd'. The length
  // test comes first and keeps that index in range. Lines stay in journal order.
  Lines out;
  for (const auto& l : lines)
    for (const auto& h : hooks)
      if (l.size() > h.size() && l.compare(l.size() - h.size(), h.size(), h) == 0 &&
          l[l.size() - h.size() - 1] == '.')
        out.push_back(l);
  return out;
}

TEST(Lifecycle, FirstFrameRunsStartThenFixedUpdateUpdateLateUpdate) {
  // The journal is declared before the driver and so destroyed after it: probes still alive at the
  // end of a test write their last lines while the engine is torn down.
  Journal j;
  TestDriver d(0.02);  // exactly one fixed step per frame
  auto* a = d.engine.CreateGameObject("A");
  a->AddComponent<Probe>(j);
  // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first step.
  EXPECT_EQ(j.Take(), (Lines{"A.Awake", "A.OnEnable"}));
  d.StepFrame();
  EXPECT_EQ(j.Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  d.StepFrame();
  EXPECT_EQ(j.Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  // Destroy takes effect at the end of the next frame, so the object still gets a full round of
  // updates before OnDisable and OnDestroy.
  d.engine.Destroy(a);
  d.StepFrame();
  EXPECT_EQ(j.Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  d.StepFrame();
  EXPECT_TRUE(j.Take().empty());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsAndUpdatesOnTheNextFrame) {
  Journal j;
  TestDriver d;
  auto* host = d.engine.CreateGameObject("Host");
  auto* added = d.engine.CreateGameObject("Added");
  auto* p = host->AddComponent<Probe>(j);
  d.StepFrame();
  j.Take();
  p->onUpdate = [&](Probe& self) {
    added->AddComponent<Probe>(j);
    // Cleared so that the probe is added just once; otherwise every later Update would add
    // another.
    self.onUpdate = nullptr;
  };
  d.StepFrame();
  auto frame1 = Only(j.Take(), {"Awake", "OnEnable", "Start", "Update", "LateUpdate"});
  // The new component wakes at once, in the middle of the host's Update, but gets neither Update
  // nor LateUpdate in this frame because it has not started yet.
  EXPECT_EQ(frame1, (Lines{"Host.Update", "Added.Awake", "Added.OnEnable", "Host.LateUpdate"}));
  d.StepFrame();
  auto frame2 = Only(j.Take(), {"Start", "Update", "LateUpdate"});
  // Start runs ahead of all the updates in the frame, so Added.Start comes even before
  // Host.Update.
  EXPECT_EQ(frame2, (Lines{"Added.Start", "Host.Update", "Added.Update", "Host.LateUpdate",
                           "Added.LateUpdate"}));
}

TEST(Lifecycle, ActivationCallsHooksOnlyWhereActiveInHierarchyChanges) {
  Journal j;
  TestDriver d;
  auto* root = d.engine.CreateGameObject("Root");
  auto* mid = d.engine.CreateGameObject("Mid", root);
  auto* leaf = d.engine.CreateGameObject("Leaf", mid);
  auto* off = d.engine.CreateGameObject("Off", mid, TransformKind::Plain, false);
  for (auto* g : {root, mid, leaf, off}) g->AddComponent<Probe>(j);
  // Off never became active: no Awake yet.
  EXPECT_EQ(j.Take(), (Lines{"Root.Awake", "Root.OnEnable", "Mid.Awake", "Mid.OnEnable",
                             "Leaf.Awake", "Leaf.OnEnable"}));

  root->SetActive(false);
  EXPECT_EQ(j.Take(), (Lines{"Root.OnDisable", "Mid.OnDisable", "Leaf.OnDisable"}));
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveSelf());

  // Inside an inactive parent nothing changes in the hierarchy: no calls.
  leaf->SetActive(false);
  // Both calls change only the objects' own flags, which take effect when Root is activated again
  // below.
  off->SetActive(true);
  EXPECT_TRUE(j.Take().empty());
  EXPECT_FALSE(off->ActiveInHierarchy());

  root->SetActive(true);
  // Off becomes active for the first time here, so its delayed Awake runs now, just before its
  // OnEnable. Leaf is missing because its own flag was switched off in the meantime.
  EXPECT_EQ(j.Take(), (Lines{"Root.OnEnable", "Mid.OnEnable", "Off.Awake", "Off.OnEnable"}));
  leaf->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"Leaf.OnEnable"}));
  root->SetActive(true);  // no change
  EXPECT_TRUE(j.Take().empty());

  // Reparenting under an inactive object deactivates too.
  auto* shelf = d.engine.CreateGameObject("Shelf", nullptr, TransformKind::Plain, false);
  // Leaf keeps its own active flag throughout. Only the parent's state changes, and moving it back
  // to the top level is enough to enable it again.
  leaf->GetTransform().SetParent(&shelf->GetTransform());
  EXPECT_EQ(j.Take(), (Lines{"Leaf.OnDisable"}));
  leaf->GetTransform().SetParent(nullptr);
  EXPECT_EQ(j.Take(), (Lines{"Leaf.OnEnable"}));
}

TEST(Lifecycle, EnabledFlagTogglesOnEnableOnDisableAndUpdate) {
  Journal j;
  TestDriver d;
  auto* go = d.engine.CreateGameObject("A");
  auto* p = go->AddComponent<Probe>(j);
  d.StepFrame();
  j.Take();
  p->SetEnabled(false);
  // The repeated call must do nothing: a single OnDisable is expected.
  p->SetEnabled(false);
  EXPECT_EQ(j.Take(), (Lines{"A.OnDisable"}));
  d.StepFrame();
  EXPECT_TRUE(Only(j.Take(), {"Update"}).empty());
  p->SetEnabled(true);
  EXPECT_EQ(j.Take(), (Lines{"A.OnEnable"}));
  d.StepFrame();
  EXPECT_EQ(Only(j.Take(), {"Update"}), (Lines{"A.Update"}));

  // Disabled before its first frame: Start waits until it is enabled.
  auto* late = d.engine.CreateGameObject("B")->AddComponent<Probe>(j);
  // Awake and OnEnable have already run inside AddComponent, so disabling it here can hold back
  // only Start and the updates.
  late->SetEnabled(false);
  d.StepFrames(2);
  EXPECT_TRUE(Only(j.Take(), {"Start"}).empty());
  late->SetEnabled(true);
  d.StepFrame();
  EXPECT_EQ(Only(j.Take(), {"Start"}), (Lines{"B.Start"}));
}

TEST(Lifecycle, DestroyRunsOnDisableThenOnDestroyForTheSubtreeAtEndOfFrame) {
  Journal j;
  TestDriver d;
  auto* root = d.engine.CreateGameObject("Root");
  auto* child = d.engine.CreateGameObject("Child", root);
  auto* hidden = d.engine.CreateGameObject("Hidden", root);
  root->AddComponent<Probe>(j);
  child->AddComponent<Probe>(j);
  hidden->AddComponent<Probe>(j);
  hidden->SetActive(false);
  d.StepFrame();
  j.Take();
  Handle<GameObject> h(child);
  d.engine.Destroy(root);
  EXPECT_TRUE(h);  // still there until the end of the frame
  d.StepFrame();
  // OnDisable goes through the whole subtree before the first OnDestroy, so no object is destroyed
  // while another in the subtree is still enabled. Parents come before children in both passes.
  auto lines = Only(j.Take(), {"OnDisable", "OnDestroy"});
  // Hidden was already disabled; it still gets OnDestroy because it had awoken.
  EXPECT_EQ(lines, (Lines{"Root.OnDisable", "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy",
                          "Hidden.OnDestroy"}));
  EXPECT_FALSE(h);
  EXPECT_EQ(d.engine.ActiveScene().RootCount(), 0u);
}

TEST(Lifecycle, NeverActivatedComponentGetsNoOnDestroy) {
  Journal j;
  TestDriver d;
  auto* go = d.engine.CreateGameObject("Cold", nullptr, TransformKind::Plain, false);
  go->AddComponent<Probe>(j);
  // OnDestroy is paired with Awake. This object was created inactive and never awoke, so its
  // destruction makes no calls at all.
  d.engine.DestroyImmediate(go);
  EXPECT_TRUE(j.Take().empty());
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Journal j;
  TestDriver d;
  auto* go = d.engine.CreateGameObject("A");
  // The second argument replaces the object's name in the journal, which tells two probes on the
  // same object apart.
  auto* p = go->AddComponent<Probe>(j, "P");
  go->AddComponent<Probe>(j, "Q");
  d.StepFrame();
  j.Take();
  Destroy(p);
  // An object cannot lose its Transform on its own, so the request is ignored and the component
  // count below still includes it.
  Destroy(&go->GetTransform());  // refused
  d.StepFrame();
  auto lines = Only(j.Take(), {"OnDisable", "OnDestroy", "Update"});
  EXPECT_EQ(lines, (Lines{"P.Update", "Q.Update", "P.OnDisable", "P.OnDestroy"}));
  EXPECT_EQ(go->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(go->Components().size(), 2u);  // Transform + Q
}

TEST(Lifecycle, TeardownThatDestroysOthersAndDelayedDestroy) {
  struct Chain : Component {
    Handle<GameObject> next;
    void OnDestroy() override {
      // By the time B's teardown gets here, A is already being destroyed, so the request must
      // neither recurse endlessly nor tear A down twice.
      if (auto* g = next.Get()) GetEngine().DestroyImmediate(g);
    }
  };
  TestDriver d(0.1);
  auto* a = d.engine.CreateGameObject("A");
  auto* b = d.engine.CreateGameObject("B");
  a->AddComponent<Chain>()->next = b;
  b->AddComponent<Chain>()->next = a;  // a cycle: each tries to destroy the other
  Handle<GameObject> hb(b);
  d.engine.DestroyImmediate(a);
  EXPECT_FALSE(hb);  // finished right after A's teardown, outside any frame
  EXPECT_EQ(d.engine.ActiveScene().RootCount(), 0u);

  auto* c = d.engine.CreateGameObject("C");
  Handle<GameObject> hc(c);
  // At 0.1 s per frame the delay covers five frames: the object is still there after four and gone
  // after the fifth.
  d.engine.Destroy(c, 0.5);
  d.StepFrames(4);
  EXPECT_TRUE(hc);
  d.StepFrame();
  EXPECT_FALSE(hc);
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  Journal j;
  TestDriver d;
  LogCapture log;
  // Created before Good, so the exception is thrown first and Good's lines show that the rest of
  // the frame still ran.
  d.engine.CreateGameObject("Bad")->AddComponent<Thrower>();
  d.engine.CreateGameObject("Good")->AddComponent<Probe>(j);
  d.StepFrame();
  EXPECT_TRUE(log.Contains("Exception in Update of Thrower on \"Bad\": boom"));
  EXPECT_EQ(Only(j.Take(), {"Update", "LateUpdate"}), (Lines{"Good.Update", "Good.LateUpdate"}));
}

TEST(Lifecycle, FocusChangesReachActiveEnabledComponents) {
  Journal j;
  TestDriver d;
  d.engine.CreateGameObject("On")->AddComponent<Probe>(j);
  d.engine.CreateGameObject("Off")->AddComponent<Probe>(j)->SetEnabled(false);
  d.StepFrame();
  j.Take();
  d.Focus(false);
  d.StepFrame();
  d.Focus(true);
  d.StepFrame();
  // Off is active but its component is disabled, so it hears of neither change.
  EXPECT_EQ(Only(j.Take(), {"Focus(false)", "Focus(true)"}), (Lines{"On.Focus(false)", "On.Focus(true)"}));
}

}  // namespace
}  // namespace engine
