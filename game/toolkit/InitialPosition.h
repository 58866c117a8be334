#pragma once
// Records the 2D world positions of a list of objects once, at creation, and puts the objects
// back there (at depth 0) whenever ReturnInitialPosition is called.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class InitialPosition : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> gameObjectList;
  std::vector<engine::Vector2> initialPositionList;

  void SetInitialPosition();
  void ReturnInitialPosition();

  std::string TypeName() const override { return "InitialPosition"; }
  static void Register(engine::TypeBuilder<InitialPosition>& t);

 protected:
  void Awake() override { SetInitialPosition(); }
};

}  // namespace game
