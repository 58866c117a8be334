// Copies of prefabs and live objects: independent, references retargeted into each copy.

#include "engine/core/Log.h"
#include "engine/scene/Spinner.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

using engine::GameObject;

// Every handle and binding target of a Pinboard copy lies inside that copy.
void ExpectPinboardSelfContained(GameObject& copy) {
  SCOPED_TRACE(copy.Path());
  GameObject* child = copy.FindChild("Child");
  GameObject* leaf = copy.FindChild("Child/Leaf");
  // The ASSERT macros return from this helper alone, so the calling test goes on after a failure
  // here.
  ASSERT_NE(child, nullptr);
  // Leaf is inactive in the pinboard copies, so the lookup by path has to find inactive children
  // too.
  ASSERT_NE(leaf, nullptr);
  auto* e = copy.GetComponent<Everything>();
  auto* r = child->GetComponent<Receiver>();
  EXPECT_EQ(e->object.Get(), child);
  EXPECT_EQ(e->receiver.Get(), r);
  ASSERT_EQ(e->objects.size(), 2u);
  // A reference to the prefab's own root counts as inside and must become the copy's root, just
  // like one to a child.
  EXPECT_EQ(e->objects[0].Get(), &copy);
  EXPECT_EQ(e->objects[1].Get(), leaf);
  EXPECT_EQ(e->pin.target.Get(), leaf);
  EXPECT_EQ(r->buddy.Get(), &copy);
  ASSERT_EQ(e->onPoke.Bindings().size(), 1u);
  EXPECT_EQ(e->onPoke.Bindings()[0].target.Get(), r);
}

TEST_F(SceneTest, PrefabInstantiatedTwiceGivesIndependentSelfContainedCopies) {
  const engine::Prefab* prefab = content.LoadPrefab("prefabs/pinboard");
  ASSERT_NE(prefab, nullptr);
  // The content store hands out the same pointer again, so every user of the prefab shares one
  // template; that is why the copies must never write to it.
  EXPECT_EQ(content.LoadPrefab("prefabs/pinboard"), prefab) << "parsed once, then cached";
  GameObject* holder = engine.CreateGameObject("Holder");
  GameObject* a = engine::Instantiate(*prefab, holder);
  GameObject* b = engine::Instantiate(*prefab, holder);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Parent(), holder);
  EXPECT_EQ(holder->ChildCount(), 2u);
  ExpectPinboardSelfContained(*a);
  ExpectPinboardSelfContained(*b);

  // Awake ran on the copies (not on the template) and saw the loaded values.
  auto* ra = a->FindChild("Child")->GetComponent<Receiver>();
  // awakeSpeed holds the speed as it was when Awake ran. The value 7 means the fields were filled
  // in before Awake; running it first would have recorded another value.
  EXPECT_FLOAT_EQ(ra->awakeSpeed, 7.0f);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(a->FindChild("Child/Leaf")->ActiveSelf());
  EXPECT_FALSE(prefab->Root().ActiveInHierarchy());
  // The template's root is not active in any hierarchy, so its Receiver never woke and awakeSpeed
  // is still 0.
  EXPECT_FLOAT_EQ(prefab->Root().FindChild("Child")->GetComponent<Receiver>()->awakeSpeed, 0.0f);

  // Independent: changing or destroying one leaves the other and the template alone.
  a->GetComponent<Everything>()->count = 100;
  a->GetComponent<Everything>()->numbers.push_back(1);
  EXPECT_EQ(b->GetComponent<Everything>()->count, 3);
  EXPECT_TRUE(b->GetComponent<Everything>()->numbers.empty());
  // With the first copy gone at once, any handle of the second that pointed into it would fail the
  // check that follows.
  engine.DestroyImmediate(a);
  ExpectPinboardSelfContained(*b);
  b->GetComponent<Everything>()->onPoke.Invoke();
  // A single entry shows that only the binding of the remaining copy ran.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.Poke"}));
  GameObject* c = engine::Instantiate(*prefab);
  // The first copy's count was set to 100 earlier; a new copy still reads 3, so the template kept
  // its own value.
  EXPECT_EQ(c->GetComponent<Everything>()->count, 3);
  EXPECT_EQ(c->Parent(), nullptr);
}

TEST_F(SceneTest, CopyOfALiveObjectKeepsOutsideReferences) {
  auto scene = Compile(R"({"objects": [
      { "name": "Outside", "components": [ { "type": "Receiver" } ] },
      { "name": "Root", "components": [ { "type": "Everything", "fields": {
          "object": "Root/Child", "objects": ["Outside", "Root/Child"], "receiver": "Outside",
          "onPoke": [ { "target": "Root/Child", "type": "Receiver", "method": "Poke" },
                      { "target": "Outside", "type": "Receiver", "method": "Poke" } ] } } ],
        "children": [ { "name": "Child", "components": [ { "type": "Receiver", "fields": { "buddy": "Outside" } } ] } ] }
    ]})",
                       engine::FileKind::Scene);
  ASSERT_NE(scene, nullptr);
  engine::InstantiateRoots(*scene, engine.ActiveScene());
  // Looked up before any copies are made, while each of these paths names just one object.
  GameObject* outside = engine.FindByPath("Outside");
  GameObject* root = engine.FindByPath("Root");
  ASSERT_NE(outside, nullptr);
  ASSERT_NE(root, nullptr);

  // Both copies come from the same original and exist together, so a mix-up between them would
  // show in the pointer checks. A reference into the copied tree moves to the copy, and one that
  // leads out of it stays where it was.
  GameObject* copies[2] = {engine::Instantiate(*root), engine::Instantiate(*root)};
  for (GameObject* copy : copies) {
    auto* e = copy->GetComponent<Everything>();
    GameObject* child = copy->FindChild("Child");
    EXPECT_EQ(e->object.Get(), child);
    EXPECT_EQ(e->objects[0].Get(), outside);
    EXPECT_EQ(e->objects[1].Get(), child);
    EXPECT_EQ(e->receiver.Get(), outside->GetComponent<Receiver>());
    EXPECT_EQ(child->GetComponent<Receiver>()->buddy.Get(), outside);
    EXPECT_EQ(e->onPoke.Bindings()[0].target.Get(), child->GetComponent<Receiver>());
    EXPECT_EQ(e->onPoke.Bindings()[1].target.Get(), outside->GetComponent<Receiver>());
  }
  EXPECT_NE(copies[0]->FindChild("Child"), copies[1]->FindChild("Child"));
  // Copying must not retarget the original's own references.
  EXPECT_EQ(root->GetComponent<Everything>()->object.Get(), root->FindChild("Child"));
}

TEST_F(SceneTest, NestedPrefabsTakeTheirOverridesAndResolveReferencesInside) {
  const engine::Prefab* board = content.LoadPrefab("prefabs/board");
  ASSERT_NE(board, nullptr);
  GameObject* copy = engine::Instantiate(*board);
  GameObject* left = copy->FindChild("Left");
  GameObject* right = copy->FindChild("Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(copy->ChildCount(), 2u);
  // The placed copies pass the same check as a pinboard instantiated directly, so their inner
  // references do not cross from one to the other.
  ExpectPinboardSelfContained(*left);
  ExpectPinboardSelfContained(*right);
  // Overrides on the placed roots; the rest as in the placed file.
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_FALSE(right->ActiveSelf());
  EXPECT_EQ(left->GetTransform().LocalPosition(), engine::Vector3(-5, 0, 0));
  EXPECT_EQ(right->GetTransform().LocalPosition(), engine::Vector3(5, 0, 0));
  EXPECT_FLOAT_EQ(right->GetTransform().LocalRotation(), 90.0f);
  // Left sets no count of its own and keeps the 3 from the pinboard file, while Right replaces it
  // with 9.
  EXPECT_EQ(left->GetComponent<Everything>()->count, 3);
  EXPECT_EQ(right->GetComponent<Everything>()->count, 9);
  EXPECT_EQ(right->GetComponent<Everything>()->label, "right");
  // The outer file's references go into the placed copies.
  auto* e = copy->GetComponent<Everything>();
  EXPECT_EQ(e->object.Get(), left->FindChild("Child"));
  EXPECT_EQ(e->receiver.Get(), right->FindChild("Child")->GetComponent<Receiver>());
  e->onPoke.Invoke();
  // Both targets are named "Child" and the journal shows only that name, so the arguments 1 and 2
  // tell the calls apart.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.TakeInt(1)", "Child.TakeInt(2)"}));
  // An inactive placed root stays asleep.
  EXPECT_FLOAT_EQ(right->FindChild("Child")->GetComponent<Receiver>()->awakeSpeed, 0.0f);
  EXPECT_FLOAT_EQ(left->FindChild("Child")->GetComponent<Receiver>()->awakeSpeed, 7.0f);
}

TEST_F(SceneTest, InactiveRootAndDisabledComponentsStaySo) {
  auto prefab = Compile(R"({"name": "Off", "active": false,
      "components": [ { "type": "Receiver", "fields": { "speed": 5 } }, { "type": "Spinner", "enabled": false } ]})");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = engine::Instantiate(*prefab);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FLOAT_EQ(go->GetComponent<Receiver>()->awakeSpeed, 0.0f) << "no Awake while inactive";
  go->SetActive(true);
  // No frame is stepped after SetActive, so Awake has run before it returned, with the loaded
  // speed of 5.
  EXPECT_FLOAT_EQ(go->GetComponent<Receiver>()->awakeSpeed, 5.0f);
  auto* spin = go->GetComponent<engine::Spinner>();
  EXPECT_FALSE(spin->Enabled());
  driver.StepFrames(3);
  // The object is active by now, so the disabled flag alone keeps the Spinner from turning it over
  // the three frames.
  EXPECT_FLOAT_EQ(go->GetTransform().LocalRotation(), 0.0f);
}

TEST_F(SceneTest, UnregisteredComponentsAreLeftOutOfCopiesWithAWarning) {
  GameObject* go = engine.CreateGameObject("Mixed");
  go->AddComponent<Unregistered>();
  go->AddComponent<Receiver>()->speed = 2;
  // The warning comes from Instantiate itself, so the capture has to be in place before the copy
  // is made.
  engine::LogCapture log;
  GameObject* copy = engine::Instantiate(*go);
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  // One component that cannot be copied does not stop the others, and the value is the 2 set on
  // the live object.
  EXPECT_FLOAT_EQ(copy->GetComponent<Receiver>()->speed, 2.0f);
  EXPECT_TRUE(log.Contains("Unregistered is not a registered component type"));
}

}  // namespace
}  // namespace scenetest
