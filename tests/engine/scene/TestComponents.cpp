/*
 * Ties the JSON names of the test components to their C++ members and implements the calls that
 * the tests observe. The Register functions list fields and methods by name, and
 * RegisterTestComponents announces the types and the Side enum to the engine. A Receiver method
 * that is called writes one line through Note into the shared Journal, except Throw, which raises
 * an exception instead. The journal outlives a test, so the SceneTest constructor clears it.
 */
#include "tests/engine/scene/TestComponents.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/scene/BuiltinComponents.h"

namespace scenetest {

void Everything::Register(engine::TypeBuilder<Everything>& t) {
  // These strings are the keys under "fields" in content files and appear in error paths, so
  // renaming one breaks fixtures and expected errors. Events are listed like other fields.
  t.Field("count", &Everything::count)
      .Field("small", &Everything::small)
      .Field("speed", &Everything::speed)
      .Field("precise", &Everything::precise)
      .Field("flag", &Everything::flag)
      .Field("label", &Everything::label)
      .Field("offset", &Everything::offset)
      .Field("depth", &Everything::depth)
      .Field("tint", &Everything::tint)
      .Field("side", &Everything::side)
      .Field("object", &Everything::object)
      .Field("receiver", &Everything::receiver)
      .Field("numbers", &Everything::numbers)
      .Field("objects", &Everything::objects)
      .Field("sides", &Everything::sides)
      .Field("pin", &Everything::pin)
      .Field("pins", &Everything::pins)
      .Field("onPoke", &Everything::onPoke)
      .Field("onValue", &Everything::onValue)
      .Field("onPin", &Everything::onPin);
}

// The static is built on the first call and shared by reference, so entries stay until a caller
// clears them.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// With Name() "K", TakeInt(5) adds "K.TakeInt(5)".
void Receiver::Note(const std::string& what) { Journal().push_back(Name() + "." + what); }
void Receiver::Poke() { Note("Poke"); }
void Receiver::TakeInt(int v) { Note("TakeInt(" + std::to_string(v) + ")"); }
// std::to_string gives a float six decimals, so 1.5 is logged as "TakeFloat(1.500000)".
void Receiver::TakeFloat(float v) { Note("TakeFloat(" + std::to_string(v) + ")"); }
void Receiver::TakeBool(bool v) { Note(std::string("TakeBool(") + (v ? "true" : "false") + ")"); }
void Receiver::TakeString(const std::string& v) { Note("TakeString(" + v + ")"); }
void Receiver::TakeObject(engine::GameObject* go) { Note("TakeObject(" + (go ? go->Path() : "null") + ")"); }
void Receiver::TakeReceiver(Receiver* r) { Note("TakeReceiver(" + (r ? r->GetGameObject().Path() : "null") + ")"); }
void Receiver::TakePin(Pin p) { Note("TakePin(" + std::to_string(p.number) + ")"); }
// The casts cut off fractions, so (1.9, 2) is logged as "TakeVector(1,2)".
void Receiver::TakeVector(engine::Vector2 v) {
  Note("TakeVector(" + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + ")");
}
void Receiver::Throw() { throw std::runtime_error("thrown on purpose"); }

void Receiver::Register(engine::TypeBuilder<Receiver>& t) {
  // awakeSpeed is left out, so content files can't set it; Awake fills it from speed.
  t.Field("speed", &Receiver::speed).Field("buddy", &Receiver::buddy);
  t.Method("Poke", &Receiver::Poke)
      .Method("TakeInt", &Receiver::TakeInt)
      .Method("TakeFloat", &Receiver::TakeFloat)
      .Method("TakeBool", &Receiver::TakeBool)
      .Method("TakeString", &Receiver::TakeString)
      .Method("TakeObject", &Receiver::TakeObject)
      .Method("TakeReceiver", &Receiver::TakeReceiver)
      .Method("TakePin", &Receiver::TakePin)
      .Method("TakeVector", &Receiver::TakeVector)
      .Method("Throw", &Receiver::Throw);
}

void RegisterTestComponents() {
  engine::RegisterSceneComponents();
  // The names are listed in the order in which the BadEnumName error expects them: Left, Center,
  // Right.
  engine::RegisterEnum<Side>("Side", {{"Left", Side::Left}, {"Center", Side::Center}, {"Right", Side::Right}});
  engine::RegisterType<Receiver>("Receiver");
  engine::RegisterType<LoudReceiver>("LoudReceiver");
  engine::RegisterType<Everything>("Everything");
}

}  // namespace scenetest
