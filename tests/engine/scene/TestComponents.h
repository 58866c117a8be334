#pragma once
// Components and records used by the scene tests, with one field of every kind and methods
// that record each call into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/TypeBuilder.h"

namespace scenetest {

enum class Side { Left, Center, Right };

struct Pin {
  int number = 0;
  engine::Vector2 at;
  engine::Handle<engine::GameObject> target;
  static void Register(engine::RecordBuilder<Pin>& r) {
    r.Field("number", &Pin::number).Field("at", &Pin::at).Field("target", &Pin::target);
  }
  bool operator==(const Pin&) const = default;
};

// Journal of calls, shared by every Receiver: "name.Method(arg)".
std::vector<std::string>& Journal();

class Receiver : public engine::Component {
 public:
  float awakeSpeed = 0;  // what `speed` was when Awake ran
  float speed = 0;
  engine::Handle<engine::GameObject> buddy;

  void Poke();
  void TakeInt(int v);
  void TakeFloat(float v);
  void TakeBool(bool v);
  void TakeString(const std::string& v);
  void TakeObject(engine::GameObject* go);
  void TakeReceiver(Receiver* r);
  void TakePin(Pin p);
  void TakeVector(engine::Vector2 v);
  void Throw();

  static void Register(engine::TypeBuilder<Receiver>& t);

 private:
  void Awake() override { awakeSpeed = speed; }
  void Note(const std::string& what);
};

// Every field kind.
class Everything : public engine::Component {
 public:
  int count = 1;
  unsigned small = 2;
  float speed = 1.5f;
  double precise = 0.25;
  bool flag = false;
  std::string label = "none";
  engine::Vector2 offset{1, 1};
  engine::Vector3 depth{0, 0, 0};
  engine::Color tint = engine::Color::White();
  Side side = Side::Left;
  engine::Handle<engine::GameObject> object;
  engine::Handle<Receiver> receiver;
  std::vector<int> numbers;
  std::vector<engine::Handle<engine::GameObject>> objects;
  std::vector<Side> sides;
  Pin pin;
  std::vector<Pin> pins;
  engine::Event<> onPoke;
  engine::Event<int> onValue;
  engine::Event<Pin> onPin;

  static void Register(engine::TypeBuilder<Everything>& t);
};

// Derives from a registered component and takes its fields over.
class LoudReceiver : public Receiver {
 public:
  int volume = 3;
  static void Register(engine::TypeBuilder<LoudReceiver>& t) {
    t.Base<Receiver>().Field("volume", &LoudReceiver::volume);
  }
};

// Not registered: Instantiate leaves it out.
class Unregistered : public engine::Component {};

void RegisterTestComponents();

}  // namespace scenetest
