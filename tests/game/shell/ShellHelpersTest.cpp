// Delayed invoke, the singleton bases and the no-ads flag.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/shell/Data.h"
#include "game/shell/DelayToInvoke.h"
#include "game/shell/LevelBandLimit.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/PersistentSingleton.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// An empty component whose sole job is to host the coroutines under test.
class Owner : public engine::Component {};

class Registry : public engine::Component, public MonoSingleton<Registry> {};

// Counts its own `Awake` calls so that a test can see whether a scene load wakes the survivor a
// second time.
class Service : public PersistentSingleton<Service> {
 public:
  int awakes = 0;
  void Awake() override {
    // This override hides the base `Awake`, so the base must be called explicitly for the
    // singleton bookkeeping to happen.
    PersistentSingleton::Awake();
    ++awakes;
  }
};

using ShellHelpersTest = testing::ShellFixture;

// The delay is 0.5 s. After 0.4 s nothing may have run; after 1.4 s in total the callback has run
// exactly once if the owner stayed, and not at all if its object was destroyed or deactivated in
// between. The long second step also shows that the call does not repeat.
TEST_F(ShellHelpersTest, DelayedInvokeRunsOnceAfterItsDelayUnlessItsOwnerGoes) {
  enum class Fate { Stays, Destroyed, Deactivated };
  for (Fate fate : {Fate::Stays, Fate::Destroyed, Fate::Deactivated}) {
    SCOPED_TRACE(int(fate));
    auto* owner = d.engine.CreateGameObject("Owner")->AddComponent<Owner>();
    int runs = 0;
    // The callback holds `runs` by reference, which works because the steps that could fire it
    // happen inside the same loop pass.
    owner->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&runs] { ++runs; }, 0.5f));
    d.StepSeconds(0.4);
    EXPECT_EQ(runs, 0);
    // From here `owner` may dangle, so the rest of the pass looks at `runs` alone.
    if (fate == Fate::Destroyed) d.engine.Destroy(&owner->GetGameObject());
    if (fate == Fate::Deactivated) owner->GetGameObject().SetActive(false);
    d.StepSeconds(1.0);
    EXPECT_EQ(runs, fate == Fate::Stays ? 1 : 0);
  }
}

TEST_F(ShellHelpersTest, DelayedInvokeFollowsScaledTime) {
  auto* owner = d.engine.CreateGameObject("Owner")->AddComponent<Owner>();
  int runs = 0;
  owner->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&runs] { ++runs; }, 0.2f));
  // At scale 0 a full second of stepping adds nothing to the 0.2 s delay. Back at scale 1, 0.25 s
  // is enough to pass it.
  d.engine.GetTime().SetTimeScale(0);
  d.StepSeconds(1.0);
  EXPECT_EQ(runs, 0);
  d.engine.GetTime().SetTimeScale(1);
  d.StepSeconds(0.25);
  EXPECT_EQ(runs, 1);
}

TEST_F(ShellHelpersTest, MonoSingletonFindsTheSceneComponentOrCreatesOne) {
  auto* placed = d.engine.CreateGameObject("Placed")->AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), placed);
  // Destroyed immediately because no frame is stepped before the next `Instance()` call, which has
  // to find the scene without a `Registry`.
  d.engine.DestroyImmediate(&placed->GetGameObject());
  Registry* created = Registry::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Name(), "TempObj");
  // A second request returns the same object and does not create another.
  EXPECT_EQ(Registry::Instance(), created);
}

TEST_F(ShellHelpersTest, FirstPersistentSingletonWinsAndSurvivesSceneLoads) {
  // A stub loader that accepts any scene name and adds nothing, so the load below needs no scene
  // file.
  d.engine.SetSceneLoader([](engine::Scene&, std::string_view) { return true; });
  auto* first = d.engine.CreateGameObject("First")->AddComponent<Service>();
  EXPECT_TRUE(first->IsEnabledInstance());
  engine::GameObject* secondObject = d.engine.CreateGameObject("Second");
  auto* second = secondObject->AddComponent<Service>();
  EXPECT_FALSE(second->IsEnabledInstance());
  // The handle is taken while the duplicate still exists. Its object goes away during the next
  // frame, after which the raw pointers could not be checked.
  engine::Handle<engine::GameObject> secondHandle(secondObject);
  d.StepFrame();
  EXPECT_FALSE(secondHandle.IsAlive());
  EXPECT_EQ(Service::Instance(), first);

  engine::Handle<Service> firstHandle(first);
  d.engine.LoadSceneNow("next");
  ASSERT_TRUE(firstHandle.IsAlive());
  EXPECT_EQ(Service::Instance(), first);
  // Still 1, so the instance was carried over the load and not woken again.
  EXPECT_EQ(first->awakes, 1);
}

TEST_F(ShellHelpersTest, NoAdsFlagIsStoredDurably) {
  EXPECT_FALSE(Data::IsNoAds());
  // A stored 2 does not count as bought, so the flag is not a simple non-zero test. `RemoveAds`
  // overwrites it with 1.
  prefs.SetInt("NO_ADS", 2);
  EXPECT_FALSE(Data::IsNoAds());
  Data::RemoveAds();
  EXPECT_TRUE(Data::IsNoAds());
  EXPECT_EQ(prefs.GetInt("NO_ADS"), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class LevelBandLimitTest : public testing::ShellFixture {};

// Half the size difference is the furthest the centre may move. Sideways that is (1080 - 300) / 2
// = 390, and up or down (950 - 320) / 2 = 315. So x 600 becomes 390 and y -700 becomes -315 while
// the other axis keeps its value, and (100, 50) is inside and stays as it is.
TEST_F(LevelBandLimitTest, ADraggedElementIsPutBackWhollyInsideItsLevelsBand) {
  engine::GameObject* band = d.engine.CreateGameObject("level", nullptr, engine::TransformKind::Rect);
  band->GetRectTransform()->sizeDelta = {1080, 950};
  engine::GameObject* cat = d.engine.CreateGameObject("Cat", band, engine::TransformKind::Rect);
  cat->GetRectTransform()->sizeDelta = {300, 320};
  cat->AddComponent<LevelBandLimit>();
  struct Case {
    engine::Vector2 dragged, kept;
  };
  for (const Case& c : {Case{{600, 0}, {390, 0}}, Case{{-100, -700}, {-100, -315}}, Case{{0, 400}, {0, 315}},
                        Case{{100, 50}, {100, 50}}}) {
    cat->GetRectTransform()->anchoredPosition = c.dragged;
    // The limit is applied during the frame, so the position is read back after a step.
    d.StepFrame();
    EXPECT_EQ(cat->GetRectTransform()->anchoredPosition, c.kept) << c.dragged.x << "," << c.dragged.y;
  }
}

}  // namespace
}  // namespace game
