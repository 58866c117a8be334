#pragma once
// At start swaps the drawing (sibling) order of the scene objects named name1 and name2; when
// destroyed swaps them back.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ChangeSiblingIndex : public engine::Component {
 public:
  std::string name1;
  std::string name2;

  std::string TypeName() const override { return "ChangeSiblingIndex"; }
  static void Register(engine::TypeBuilder<ChangeSiblingIndex>& t);

  // Swaps the sibling positions of two objects (in one parent or in two).
  static void Swap(engine::GameObject& a, engine::GameObject& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::GameObject> _a, _b;
  bool _swapped = false;
  bool _reported = false;
};

}  // namespace game
