#pragma once
// Keyboard walking frames for a character (desktop only): while A is held the frames of
// leftTran show one after another, one every delayTime seconds; while D is held those of
// rightTran. The set shown follows the last direction; only its current frame (child) shows.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ControlCharaMove : public engine::Component {
 public:
  engine::Handle<engine::GameObject> leftTran;
  engine::Handle<engine::GameObject> rightTran;
  float delayTime = 0.2f;

  bool FacingRight() const { return _facingRight; }
  bool IsMoving() const { return _moving; }
  int LeftFrame() const { return _leftIndex; }
  int RightFrame() const { return _rightIndex; }

  std::string TypeName() const override { return "ControlCharaMove"; }
  static void Register(engine::TypeBuilder<ControlCharaMove>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  int _leftIndex = 0;
  int _rightIndex = 0;
  bool _facingRight = true;
  bool _moving = false;
  float _timer = 0.0f;
  bool _reported = false;
};

}  // namespace game
