// Every field kind survives file -> objects -> Instantiate -> file -> objects.

#include "engine/scene/SceneWriter.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

using engine::GameObject;

// Sends one prefab holding many kinds of field through loading, instantiating, writing and loading
// again, and checks the same values after each step. This JSON is the single source of those
// values and ExpectEverything is its mirror, so a change to one needs the same change in the
// other. References are written as paths from the prefab's root and are compared as pointers into
// the tree being checked. The remaining tests cover what the writer omits, fields and methods
// inherited from a base type, and the rules for registering types.
constexpr const char* kEverything = R"({
  "name": "Root",
  "tag": "Player", "layer": 3,
  "components": [ { "type": "Everything", "fields": {
    "count": -7, "small": 9, "speed": 2.5, "precise": 0.125, "flag": true, "label": "hi",
    "offset": [3, 4], "depth": {"x": 1, "y": 2, "z": 3}, "tint": "#FF000080", "side": "Right",
    "object": "Root/Child", "receiver": "Root/Child", "numbers": [1, 2, 3],
    "objects": ["Root", "Root/Child", null], "sides": ["Center", "Left"],
    "pin": { "number": 5, "at": [1, 2], "target": "Root/Child" },
    "pins": [ { "number": 1 }, { "number": 2, "target": "Root" } ],
    "onPoke": [ { "target": "Root/Child", "type": "Receiver", "method": "Poke" } ],
    "onValue": [ { "target": "Root/Child", "type": "Receiver", "method": "TakeString", "arg": "fixed" },
                 { "target": "Root/Child", "type": "Receiver", "method": "TakeInt" } ],
    "onPin": [ { "target": "Root/Child", "type": "Receiver", "method": "TakePin" } ]
  } } ],
  "children": [ { "name": "Child", "active": false,
    "transform": { "position": [1, 2, 5], "rotation": 30, "scale": [2, 3] },
    "components": [ { "type": "Receiver", "enabled": false, "fields": { "speed": 4 } } ] },
    { "name": "Ui", "rect": { "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0, 1],
                              "anchoredPosition": [10, 20], "sizeDelta": [-5, 6], "rotation": 15 } } ]
})";

// Works on any instance of kEverything, because each expected pointer is looked up under the given
// root; a reference that led into another instance would fail. It returns void as the ASSERT
// macros require, and a failed ASSERT leaves this function only, not the calling test.
void ExpectEverything(GameObject& root) {
  SCOPED_TRACE(root.Path());
  GameObject* child = root.FindChild("Child");
  ASSERT_NE(child, nullptr);
  auto* e = root.GetComponent<Everything>();
  auto* r = child->GetComponent<Receiver>();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(root.tag, "Player");
  EXPECT_EQ(root.layer, 3);
  EXPECT_EQ(e->count, -7);
  EXPECT_EQ(e->small, 9u);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_DOUBLE_EQ(e->precise, 0.125);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->label, "hi");
  EXPECT_EQ(e->offset, engine::Vector2(3, 4));
  // Vectors may be written as an array, like "offset", or as an object with named parts, like
  // "depth".
  EXPECT_EQ(e->depth, engine::Vector3(1, 2, 3));
  EXPECT_EQ(e->tint.ToHex(), "#FF000080");
  EXPECT_EQ(e->side, Side::Right);
  EXPECT_EQ(e->object.Get(), child);
  // The file gives only the object's path; the field's type decides that the handle points to the
  // Receiver on that object.
  EXPECT_EQ(e->receiver.Get(), r);
  EXPECT_EQ(e->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(e->objects.size(), 3u);
  EXPECT_EQ(e->objects[0].Get(), &root);
  EXPECT_EQ(e->objects[1].Get(), child);
  // A null entry keeps its slot in the list, so the size stays 3 and later entries would not move
  // up.
  EXPECT_TRUE(e->objects[2].IsNull());
  EXPECT_EQ(e->sides, (std::vector<Side>{Side::Center, Side::Left}));
  EXPECT_EQ(e->pin.number, 5);
  EXPECT_EQ(e->pin.at, engine::Vector2(1, 2));
  EXPECT_EQ(e->pin.target.Get(), child);
  ASSERT_EQ(e->pins.size(), 2u);
  EXPECT_EQ(e->pins[0].number, 1);
  EXPECT_EQ(e->pins[1].target.Get(), &root);
  EXPECT_FALSE(child->ActiveSelf());
  EXPECT_FALSE(r->Enabled());
  EXPECT_FLOAT_EQ(r->speed, 4.0f);
  EXPECT_EQ(child->GetTransform().LocalPosition(), engine::Vector3(1, 2, 5));
  EXPECT_FLOAT_EQ(child->GetTransform().LocalRotation(), 30.0f);
  // The file gives two numbers, [2, 3], and z is filled in as 1.
  EXPECT_EQ(child->GetTransform().LocalScale(), engine::Vector3(2, 3, 1));
  auto* ui = root.FindChild("Ui")->GetRectTransform();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->anchorMin, engine::Vector2(0, 0.25f));
  EXPECT_EQ(ui->anchorMax, engine::Vector2(1, 0.75f));
  EXPECT_EQ(ui->pivot, engine::Vector2(0, 1));
  EXPECT_EQ(ui->anchoredPosition, engine::Vector2(10, 20));
  EXPECT_EQ(ui->sizeDelta, engine::Vector2(-5, 6));
  EXPECT_FLOAT_EQ(ui->LocalRotation(), 15.0f);

  // This function runs three times within one test, and the calls below would otherwise add to the
  // entries of the run before.
  Journal().clear();
  e->onPoke.Invoke();
  e->onValue.Invoke(42);
  e->onPin.Invoke(Pin{8, {}, {}});
  // Child is inactive and its Receiver disabled, yet the bindings still call it: neither state
  // stops an event. For onValue the fixed argument wins over 42 in the first binding, and the
  // second one forwards it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.Poke", "Child.TakeString(fixed)", "Child.TakeInt(42)",
                                                 "Child.TakePin(8)"}));
}

TEST_F(SceneTest, EveryFieldKindLoadsCopiesAndWritesBack) {
  auto prefab = Compile(kEverything);
  ASSERT_NE(prefab, nullptr);
  GameObject* first = engine::Instantiate(*prefab);
  ASSERT_NE(first, nullptr);
  ExpectEverything(*first);

  // Written out and read back: the same values, references still inside.
  const std::string written = engine::WritePrefab(*first).dump(2);
  auto reread = Compile(written);
  ASSERT_NE(reread, nullptr) << written;
  GameObject* second = engine::Instantiate(*reread);
  // The first instance is still alive and has the same names, so this also shows that the paths
  // resolved inside the new tree and not to the old one.
  ExpectEverything(*second);

  // A copy of the live copy.
  GameObject* third = engine::Instantiate(*second);
  ExpectEverything(*third);
}

TEST_F(SceneTest, WriterLeavesOutDefaults) {
  auto prefab = Compile(R"({"name": "Plain", "components": [{"type": "Everything", "fields": {"count": 2}}]})");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = engine::Instantiate(*prefab);
  nlohmann::json written = engine::WritePrefab(*go);
  // The values are compared as parsed JSON, so key order and spacing do not matter. An extra key
  // would fail, which is how tag, layer, transform and the other fields are shown to be left out
  // at their defaults.
  EXPECT_EQ(written, nlohmann::json::parse(R"({"name": "Plain",
      "components": [{"type": "Everything", "fields": {"count": 2}}]})"))
      << written.dump(2);
}

TEST_F(SceneTest, InheritedFieldsAndMethodsComeFromTheBase) {
  auto prefab = Compile(R"({"name": "L", "components": [
      {"type": "LoudReceiver", "fields": {"speed": 3, "volume": 11}},
      {"type": "Everything", "fields": {"onPoke": [{"target": "L", "type": "LoudReceiver", "method": "Poke"},
                                                   {"target": "L", "type": "Receiver", "method": "TakeInt", "arg": 5}]}}]})");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = engine::Instantiate(*prefab);
  auto* loud = go->GetComponent<LoudReceiver>();
  EXPECT_FLOAT_EQ(loud->speed, 3.0f);
  EXPECT_EQ(loud->volume, 11);
  go->GetComponent<Everything>()->onPoke.Invoke();
  // Both bindings reach the one LoudReceiver on "L": the first finds Poke through the derived
  // type, the second finds the component by its base type name.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"L.Poke", "L.TakeInt(5)"}));
}

TEST(TypeRegistration, TwiceIsHarmlessAndANameClashThrows) {
  RegisterTestComponents();
  const engine::TypeInfo& a = engine::RegisterType<Receiver>("Receiver");
  const engine::TypeInfo& b = engine::RegisterType<Receiver>("Receiver");
  EXPECT_EQ(&a, &b);
  // The count would grow if registering again appended the fields to the existing entry.
  EXPECT_EQ(a.Fields().size(), 2u);
  class Impostor : public engine::Component {};
  EXPECT_THROW(engine::RegisterType<Impostor>("Receiver"), std::logic_error);
  // The refused type must not have replaced the entry that already held the name.
  EXPECT_EQ(engine::TypeRegistry::Instance().Find("Receiver"), &a);

  enum class Unnamed { A };
  struct UsesUnnamed : engine::Component {
    Unnamed u = Unnamed::A;
    static void Register(engine::TypeBuilder<UsesUnnamed>& t) { t.Field("u", &UsesUnnamed::u); }
  };
  EXPECT_THROW(engine::RegisterType<UsesUnnamed>("UsesUnnamed"), std::logic_error)
      << "an enum field needs RegisterEnum first";
  // A failed registration leaves no partial entry behind, which is what allows the same name to be
  // registered below once its enum is known.
  EXPECT_EQ(engine::TypeRegistry::Instance().Find("UsesUnnamed"), nullptr);
  engine::RegisterEnum<Unnamed>("Unnamed", {{"A", Unnamed::A}});
  EXPECT_NO_THROW(engine::RegisterType<UsesUnnamed>("UsesUnnamed"));
}

}  // namespace
}  // namespace scenetest
