#pragma once
// At start, moves its object to the world position of the scene object named `pos`.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ChangePos : public engine::Component {
 public:
  std::string pos;

  std::string TypeName() const override { return "ChangePos"; }
  static void Register(engine::TypeBuilder<ChangePos>& t);

 protected:
  void Start() override;

 private:
  bool _reported = false;
};

}  // namespace game
