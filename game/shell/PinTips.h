#pragma once
// Numbered hint markers of a playfield: numbered 1, 2, 3... in list order and hidden at
// creation, revealed once by Show() (or the T key on a keyboard).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PinTips : public engine::Component {
 public:
  // Each marker's first child carries the Text that shows its number.
  std::vector<engine::Handle<engine::GameObject>> NumTexts;
  int startNum = 0;
  bool isShow = false;

  void Show();

  static void Register(engine::TypeBuilder<PinTips>& t);
  std::string TypeName() const override { return "PinTips"; }

 private:
  void Awake() override;
  void Update() override;
};

}  // namespace game
