#pragma once
// Drives a character's animation state machine (the engine's SpriteAnimator on its object or
// below) through the integer parameter "index": 0 idle, 1 walk left, 2 walk right, -1 die.
// Each setter writes only a value that differs from the current one, so a clip is not
// restarted by setting the state it is in. Without an animator the value is kept all the same.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/effects/SpriteAnimator.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AnimatorSet : public engine::Component {
 public:
  static constexpr int kIdle = 0, kWalkLeft = 1, kWalkRight = 2, kDie = -1;

  void Idle() { Set(kIdle); }
  void WalkLeft() { Set(kWalkLeft); }
  void WalkRight() { Set(kWalkRight); }
  void Die() { Set(kDie); }
  void Set(int index);
  int Index() const { return _index; }

  std::string TypeName() const override { return "AnimatorSet"; }
  static void Register(engine::TypeBuilder<AnimatorSet>& t);

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::SpriteAnimator> _animator;
  int _index = 0;
};

}  // namespace game
