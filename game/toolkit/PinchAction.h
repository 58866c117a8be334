#pragma once
// Pinch puzzles: a pinch (OnPinch, or one of the reactions below) arms the component, and
// ConvertAction then confirms it: success haptic and `goList` flipped, again after every
// further pinch. The reactions: MoveLeft / MoveRight slide `moveLeft` / `moveRight` outwards by
// `distance` (0.4 s); ToBig grows `go` by `multiple` (0.4 s), the first time only.
// Bind a QuickPinch's onPinch (or onPinchOut) to a reaction and then to ConvertAction.
//
// The movers' targets are taken in their parent's space (local x) when the component starts,
// the space the slide tween works in, so a scaled or offset parent moves them by `distance`.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PinchAction : public engine::Component {
 public:
  static constexpr float kTweenSeconds = 0.4f;

  engine::Handle<engine::GameObject> moveLeft;   // optional
  engine::Handle<engine::GameObject> moveRight;  // optional
  float distance = 0.0f;
  engine::Handle<engine::GameObject> go;
  float multiple = 1.0f;
  std::vector<engine::Handle<engine::GameObject>> goList;
  bool isPinch = false;
  bool flag = false;  // ToBig has run
  float distanceLeft = 0.0f;
  float distanceRight = 0.0f;

  void OnPinch() { isPinch = true; }
  void MoveLeft();
  void MoveRight();
  void ToBig();
  void ConvertAction();

  std::string TypeName() const override { return "PinchAction"; }
  static void Register(engine::TypeBuilder<PinchAction>& t);

 protected:
  void Start() override;

 private:
  void Slide(engine::GameObject* mover, float toX, const char* which);

  bool _loggedMissing = false;  // a missing reference is logged once
};

}  // namespace game
