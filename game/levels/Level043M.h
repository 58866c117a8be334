#pragma once
// Double-tap both faces: a tap makes a face wait 0.3 s (timer) for its second tap; the second
// tap turns it (the face hides, its back shows, the count rises). A face left waiting, a tap
// on the blue back, or the red back pressed with fewer than two faces turned is wrong: the mark
// shows and 0.5 s later (routine) both faces are back. Turned faces still count after a reset.
// Tapping the other face while one waits hands the wait over to it.

#include "engine/core/Handle.h"
#include "engine/core/TimerService.h"
#include "engine/ui/Button.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level043M : public LevelScript {
 public:
  static constexpr double kDoubleTapSeconds = 0.3;
  static constexpr float kWrongSeconds = 0.5f;

  ObjectRef faceBule, faceRed;
  engine::Handle<engine::Button> backRedBtn, backBlueBtn;
  ObjectRef Wrong;
  int count = 0;
  ObjectRef tapObj;

  void OnCheakRedBtn();
  void OnCheakBlueBtn();
  void OnClickBtn();
  void OnWrongClickBtn();
  void ShowWrong();
  void Rest();

  static void Register(engine::TypeBuilder<Level043M>& t);
  std::string TypeName() const override { return "Level043M"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void TapFace(const ObjectRef& face, const engine::Handle<engine::Button>& back);
  void CancelTimer();
  engine::TimerId _timer;
};

}  // namespace game
