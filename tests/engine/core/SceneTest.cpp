/*
 * Checks object lookup, scene replacement and deferred Awake on a running engine. Searches by name
 * or type skip inactive objects unless asked, while paths follow them. Loading goes through a
 * callback that fills the new scene, and objects marked to persist live in a separate scene that
 * survives it. Probes write the lifecycle order into a journal for comparison.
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

struct Marker : Component {};
// Derives from Marker to show that a search for a base type also finds derived components.
struct Special : Marker {};

TEST(Scene, FindsByNamePathAndTypeWithInactiveOnlyWhenAsked) {
  TestDriver d;
  Engine& e = d.engine;
  auto* canvas = e.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
  auto* panel = e.CreateGameObject("Panel", canvas, TransformKind::Rect);
  // The first "Panel" has no "Button", so a path search that stopped at the first matching name
  // would fail.
  auto* other = e.CreateGameObject("Panel", canvas, TransformKind::Rect);  // same name
  auto* button = e.CreateGameObject("Button", other, TransformKind::Rect);
  auto* hidden = e.CreateGameObject("Hidden", panel, TransformKind::Plain, false);
  hidden->AddComponent<Special>();
  button->AddComponent<Marker>();

  EXPECT_EQ(e.FindByPath("Canvas/Panel/Button"), button);  // found under the second "Panel"
  EXPECT_EQ(e.FindByPath("Canvas/Panel/Hidden"), hidden);   // paths follow inactive objects
  EXPECT_EQ(e.FindByPath("Canvas/Nope"), nullptr);
  EXPECT_EQ(canvas->FindChild("Panel/Button"), button);
  EXPECT_EQ(button->Path(), "Canvas/Panel/Button");

  EXPECT_EQ(e.FindByName("Hidden"), nullptr);
  EXPECT_EQ(e.FindByName("Hidden", true), hidden);
  EXPECT_EQ(e.FindObjectOfType<Special>(), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Special>(true), hidden->GetComponent<Special>());
  EXPECT_EQ(e.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(e.FindObjectsOfType<Marker>(true).size(), 2u);  // Special is a Marker

  EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), button->GetComponent<Marker>());
  EXPECT_EQ(canvas->GetComponentsInChildren<Marker>(true).size(), 2u);
  // The search upwards begins with the object itself, so the button's own transform is the answer.
  EXPECT_EQ(button->GetComponentInParent<Transform>(), &button->GetTransform());
  // The object is inactive itself, so even its own component is skipped without the flag.
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(true), hidden->GetComponent<Special>());
}

TEST(Scene, LoadingReplacesTheActiveSceneAndKeepsDontDestroyOnLoad) {
  // Declared before the driver and therefore destroyed after it, so probes can still record while
  // the engine shuts down.
  Journal j;
  TestDriver d;
  Engine& e = d.engine;
  std::vector<std::string> loaded;
  e.SetSceneLoader([&](Scene& scene, std::string_view name) {
    // Recorded before the outcome is known, so the failed load shows up in the list as well.
    loaded.emplace_back(name);
    if (name == "missing") return false;
    scene.CreateGameObject(std::string(name) + " root")->AddComponent<Probe>(j);
    return true;
  });
  ASSERT_TRUE(e.LoadSceneNow("first"));
  auto* keeper = e.CreateGameObject("Keeper");
  keeper->AddComponent<Probe>(j);
  auto* keptChild = e.CreateGameObject("KeptChild", keeper);
  e.DontDestroyOnLoad(*keptChild);  // keeps the whole root
  // Drops the lines recorded during setup, so that only the scene change is compared.
  j.Take();

  // Requested during a frame: happens at the end of it.
  e.AddHook(FramePhase::Render, [](Engine& en) {
    // The hook runs in each frame; the name check limits the request to the time when "first" is
    // active.
    if (en.ActiveScene().Name() == "first") en.LoadScene("second");
  });
  d.StepFrame();
  EXPECT_EQ(e.ActiveScene().Name(), "second");
  auto lines = j.Take();
  // Per-frame lines such as Update are filtered out. A "Keeper" line among the rest would mean
  // that the load had touched the persistent object.
  std::vector<std::string> teardown;
  for (auto& l : lines)
    if (l.find("OnDisable") != std::string::npos || l.find("OnDestroy") != std::string::npos ||
        l.find("Awake") != std::string::npos)
      teardown.push_back(l);
  // The old scene is torn down completely before objects of the new one wake up.
  EXPECT_EQ(teardown, (std::vector<std::string>{"first root.OnDisable", "first root.OnDestroy",
                                                "second root.Awake"}));
  EXPECT_EQ(e.FindByName("first root"), nullptr);
  EXPECT_NE(e.FindByName("second root"), nullptr);
  EXPECT_EQ(e.FindByPath("Keeper/KeptChild"), keptChild);
  EXPECT_EQ(&keptChild->GetScene(), &e.PersistentScene());

  LogCapture log;
  EXPECT_FALSE(e.LoadSceneNow("missing"));
  EXPECT_TRUE(log.Contains("Scene \"missing\" could not be loaded"));
  // The failed load has already removed the previous scene, so the active one is left empty, while
  // the persistent objects stay.
  EXPECT_EQ(e.ActiveScene().RootCount(), 0u);
  EXPECT_NE(e.FindByName("Keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second", "missing"}));
}

TEST(Scene, BuildingASubtreeInactiveDefersAwakeUntilActivation) {
  struct ReadsField : Component {
    int value = 0;
    // Starts at -1 so that "Awake has not run" can be told from "Awake saw the default 0".
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  TestDriver d;
  auto* root = d.engine.CreateGameObject("Prefab", nullptr, TransformKind::Plain, false);
  // The child is not switched off itself; its inactive root is enough to hold back Awake.
  auto* child = d.engine.CreateGameObject("Child", root);
  auto* c = child->AddComponent<ReadsField>();
  c->value = 7;  // a loader sets fields after adding
  EXPECT_EQ(c->seenInAwake, -1);
  // Activating the root wakes the whole subtree, and Awake now sees the 7 set after the component
  // was added.
  root->SetActive(true);
  EXPECT_EQ(c->seenInAwake, 7);
}

}  // namespace
}  // namespace engine
