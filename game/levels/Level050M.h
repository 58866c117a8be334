#pragma once
// Hold three buttons: a pressed colour button turns see-through and shows its held object;
// releasing it undoes that. The press that makes red, blue and yellow held together shows the
// goal and solves. With a mouse the extra fingers come from the multi-finger keys.

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/levels/MovingFigureLevel.h"

namespace game {

class Level050M : public MovingFigureLevel {
 public:
  engine::Handle<engine::Image> red, blue, yellow;
  ObjectRef red1, blue1, yellow1;
  bool _isDownA = false, _isDownB = false, _isDownC = false;

  void onRedDown() { Press(_isDownA, red, red1); }
  void onRedUp() { Release(_isDownA, red, red1); }
  void onBlueDown() { Press(_isDownB, blue, blue1); }
  void onBlueUp() { Release(_isDownB, blue, blue1); }
  void onYellowDown() { Press(_isDownC, yellow, yellow1); }
  void onYellowUp() { Release(_isDownC, yellow, yellow1); }
  void Rest() override;

  static void Register(engine::TypeBuilder<Level050M>& t);
  std::string TypeName() const override { return "Level050M"; }

 private:
  void Press(bool& held, const engine::Handle<engine::Image>& image, const ObjectRef& shown);
  void Release(bool& held, const engine::Handle<engine::Image>& image, const ObjectRef& shown);
};

}  // namespace game
