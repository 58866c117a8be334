// Event fields: bindings in list order, destroyed targets skipped, arguments, code listeners.

#include "engine/core/Log.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

using engine::GameObject;

// Drives event fields both from JSON and from code, and reads the results from two places: bound
// Receiver methods write to the shared Journal(), while code listeners fill local lists or
// counters. Tests on JSON bindings go through Load, which compiles a small prefab, instantiates it
// and hands back the component holding the events; targets are then named by paths such as "E/A".
// Load returns null when the JSON does not compile, so callers assert on the result before using
// it. Since the journal only grows, a test that invokes in several rounds clears it in between.
class EventFields : public SceneTest {
 protected:
  // A root "E" with an Everything whose events are `events` (JSON), and receivers A, B, C.
  Everything* Load(const std::string& events) {
    prefab = Compile(R"({"name": "E", "components": [{"type": "Everything", "fields": )" + events +
                     R"(}], "children": [
        {"name": "A", "components": [{"type": "Receiver"}]},
        {"name": "B", "components": [{"type": "Receiver"}]},
        {"name": "C", "components": [{"type": "Receiver"}]}]})");
    if (!prefab) return nullptr;
    root = engine::Instantiate(*prefab);
    return root->GetComponent<Everything>();
  }
  std::unique_ptr<engine::Prefab> prefab;
  GameObject* root = nullptr;
};

TEST_F(EventFields, BindingsRunInListOrderAndSkipDestroyedTargets) {
  Everything* e = Load(R"({"onPoke": [
      {"target": "E/B", "type": "Receiver", "method": "Poke"},
      {"target": "E/A", "type": "Receiver", "method": "Poke"},
      {"target": "E/C", "type": "Receiver", "method": "Poke"}]})");
  ASSERT_NE(e, nullptr);
  std::vector<std::string> order;
  auto first = e->onPoke.AddListener([&] { order.push_back("listener 1"); });
  e->onPoke.AddListener([&] { order.push_back("listener 2"); });
  e->onPoke.Invoke();
  // The order B, A, C is that of the JSON list and differs from the child order A, B, C, so
  // running in hierarchy order would fail here.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Poke", "A.Poke", "C.Poke"}));
  EXPECT_EQ(order, (std::vector<std::string>{"listener 1", "listener 2"}));

  Journal().clear();
  order.clear();
  engine.Destroy(root->FindChild("A"));
  driver.StepFrame();  // destroyed at the end of the frame
  // The id returned by AddListener is what removes a listener; the second one stays and keeps its
  // place.
  e->onPoke.RemoveListener(first);
  e->onPoke.Invoke();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Poke", "C.Poke"}));
  EXPECT_EQ(order, (std::vector<std::string>{"listener 2"}));
}

TEST_F(EventFields, FixedArgumentsOfEveryKindAndForwardedValues) {
  Everything* e = Load(R"({
    "onPoke": [
      {"target": "E/A", "type": "Receiver", "method": "TakeInt", "arg": -3},
      {"target": "E/A", "type": "Receiver", "method": "TakeFloat", "arg": 0.5},
      {"target": "E/A", "type": "Receiver", "method": "TakeBool", "arg": true},
      {"target": "E/A", "type": "Receiver", "method": "TakeString", "arg": "hello"},
      {"target": "E/A", "type": "Receiver", "method": "TakeObject", "arg": "E/B"},
      {"target": "E/A", "type": "Receiver", "method": "TakeObject", "arg": null},
      {"target": "E/A", "type": "Receiver", "method": "TakeReceiver", "arg": "E/C"},
      {"target": "E/A", "type": "Receiver", "method": "TakePin", "arg": {"number": 4}},
      {"target": "E/A", "type": "Receiver", "method": "TakeVector", "arg": [7, 8]}],
    "onValue": [
      {"target": "E/B", "type": "Receiver", "method": "TakeInt"},
      {"target": "E/B", "type": "Receiver", "method": "Poke"},
      {"target": "E/B", "type": "Receiver", "method": "TakeInt", "arg": 99}],
    "onPin": [{"target": "E/C", "type": "Receiver", "method": "TakePin"}]})");
  ASSERT_NE(e, nullptr);
  e->onPoke.Invoke();
  // A binding without "arg" receives the invoked value, so the first TakeInt gets 12. Poke takes
  // no parameter and the value is dropped, and a fixed "arg" wins over the value, so the last call
  // gets 99.
  e->onValue.Invoke(12);
  e->onPin.Invoke(Pin{6, {}, {}});
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "A.TakeInt(-3)", "A.TakeFloat(0.500000)", "A.TakeBool(true)", "A.TakeString(hello)",
                           "A.TakeObject(E/B)", "A.TakeObject(null)", "A.TakeReceiver(E/C)", "A.TakePin(4)",
                           "A.TakeVector(7,8)", "B.TakeInt(12)", "B.Poke", "B.TakeInt(99)", "C.TakePin(6)"}));

  // A copy's object arguments point into the copy.
  GameObject* copy = engine::Instantiate(*root);
  Journal().clear();
  // Original and copy have the same names and paths, so "E/B" in the journal could not tell them
  // apart. With the original gone, the copy has to work from its own objects.
  engine.DestroyImmediate(root);
  copy->GetComponent<Everything>()->onPoke.Invoke();
  ASSERT_EQ(Journal().size(), 9u);
  // Entry 4 is the fifth binding, the TakeObject with "E/B"; the binding's target is compared by
  // pointer as well, since a path alone would not prove which tree it is in.
  EXPECT_EQ(Journal()[4], "A.TakeObject(E/B)");
  EXPECT_EQ(copy->GetComponent<Everything>()->onPoke.Bindings()[4].target.Get(),
            copy->FindChild("A")->GetComponent<Receiver>());
}

TEST_F(EventFields, AThrowingMethodIsLoggedAndTheRestStillRun) {
  Everything* e = Load(R"({"onPoke": [
      {"target": "E/A", "type": "Receiver", "method": "Throw"},
      {"target": "E/B", "type": "Receiver", "method": "Poke"}]})");
  ASSERT_NE(e, nullptr);
  // The capture has to exist before Invoke, because the exception ends up as a log message and
  // does not reach the caller.
  engine::LogCapture log;
  e->onPoke.Invoke();
  EXPECT_TRUE(log.Contains("Receiver.Throw on \"E/A\"")) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Poke"}));
}

TEST(EventListeners, ChangesDuringInvokeApplyFromTheNextOne) {
  engine::Event<int> event;
  std::vector<int> seen;
  // Declared ahead of AddListener because the listener captures it by reference and needs its own
  // id, which is known only once AddListener has returned.
  engine::ListenerId self{};
  self = event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(self);
    event.AddListener([&](int w) { seen.push_back(w * 10); });
  });
  event.Invoke(1);
  // The listener added during this call has not run, or 1 * 10 = 10 would follow.
  EXPECT_EQ(seen, (std::vector<int>{1}));
  event.Invoke(2);
  // The first listener is gone and the added one gives 2 * 10 = 20. It adds nothing itself, so one
  // listener remains.
  EXPECT_EQ(seen, (std::vector<int>{1, 20}));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

// Owner-keyed listeners are dropped both ways: a destroyed owner's listener never runs and
// leaves the event, and an event destroyed first leaves nothing behind in its owner.
TEST_F(EventFields, ListenersDieWithTheirOwnerAndOwnersOutliveTheirEvents) {
  Everything* e = Load(R"({})");
  ASSERT_NE(e, nullptr);
  GameObject* owner = root->FindChild("A");
  GameObject* other = root->FindChild("B");
  int ownerCalls = 0, otherCalls = 0, freeCalls = 0;
  // An owner can be a game object or, as in the next call, a component; the third listener has no
  // owner and stays until it is removed or the event goes.
  e->onPoke.AddListener(*owner, [&] { ++ownerCalls; });
  e->onPoke.AddListener(*other->GetComponent<Receiver>(), [&] { ++otherCalls; });
  e->onPoke.AddListener([&] { ++freeCalls; });
  e->onPoke.Invoke();
  EXPECT_EQ(ownerCalls + otherCalls + freeCalls, 3);

  engine.DestroyImmediate(owner);
  EXPECT_EQ(e->onPoke.ListenerCount(), 2u);  // dropped at once, not at the next Invoke
  e->onPoke.Invoke();
  EXPECT_EQ(ownerCalls, 1);
  // The two surviving listeners have now run twice each, while the owner's count stays at the 1
  // from the first Invoke.
  EXPECT_EQ(otherCalls, 2);

  // The event (its object) goes first; destroying the owner afterwards must find nothing.
  GameObject* eventHolder = engine.CreateGameObject("Holder");
  auto* button = eventHolder->AddComponent<Everything>();
  button->onPoke.AddListener(*other, [&] { ++otherCalls; });
  engine.DestroyImmediate(eventHolder);
  engine.DestroyImmediate(other);
  // Still 2: the holder's event was never invoked, and destroying its listener's owner must not
  // call it either.
  EXPECT_EQ(otherCalls, 2);
}

TEST(EventListeners, AnOwnerDestroyedDuringInvokeDoesNotRunLater) {
  engine::TestDriver driver;
  engine::GameObject* a = driver.engine.CreateGameObject("A");
  engine::GameObject* b = driver.engine.CreateGameObject("B");
  // Declared after the driver and so destroyed before it, while the owner "a" is still alive.
  engine::Event<> event;
  std::vector<std::string> seen;
  event.AddListener(*a, [&] {
    seen.push_back("a");
    driver.engine.DestroyImmediate(b);
  });
  event.AddListener(*b, [&] { seen.push_back("b"); });
  event.Invoke();
  // Unlike a listener added during Invoke, which waits for the next one, the death of an owner
  // counts at once: b's listener was still to come in this same call and is skipped.
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  EXPECT_EQ(event.ListenerCount(), 1u);
  // A copied event takes bindings only.
  engine::Event<> copy = event;
  EXPECT_EQ(copy.ListenerCount(), 0u);
}

}  // namespace
}  // namespace scenetest
