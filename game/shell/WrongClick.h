#pragma once
// A wrong answer on a UI element: a click flashes the `wrong` mark for 1 s. The element gets a
// Button at creation when it has none.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class WrongClick : public engine::Component {
 public:
  engine::Handle<engine::GameObject> wrong;

  void OnClick();

  static void Register(engine::TypeBuilder<WrongClick>& t);
  std::string TypeName() const override { return "WrongClick"; }

 private:
  void Awake() override;
};

}  // namespace game
