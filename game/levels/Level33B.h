#pragma once
// Blow into the microphone to inflate the swim ring, then bring ring and figure together.
//
// Every frame, unless passed, resetting or inflated: MicInput's loudness of at least 0.04 (or
// key I held) adds the frame time; 2 s in total inflate the ring (quiet frames neither add nor
// clear). Releasing the inflated ring onto the figure, or the figure onto the ring's start,
// solves after a 0.2 s tween; any other release goes back over 0.2 s and is wrong: the mark
// shows and 0.5 s later (timer) the state clears (the ring must be inflated again; its images
// are left as they are) and the touch targets come back.

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level33B : public LevelScript {
 public:
  static constexpr float kTweenSeconds = 0.2f;
  static constexpr float kWrongSeconds = 0.5f;

  ObjectRef wrong;
  engine::Handle<engine::Image> swimRingOK, swimRingBreak, flag;
  engine::Handle<engine::RectTransform> swinRingRectTran, Chara_red;
  engine::Vector2 swinRingBackPos, chara_oldPos, flagBackPos;
  bool _isOk = false;
  float timer = 0.0f;
  float voiceValue = 0.04f;
  float targetTime = 2.0f;

  void DragSwingRingUp();
  void DragFlagUp();
  void DragCharaUP();
  void Wrong();

  static void Register(engine::TypeBuilder<Level33B>& t);
  std::string TypeName() const override { return "Level33B"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetTouch(bool ring, bool chara, bool flagOn);
  void Combine(engine::RectTransform* moving, engine::Vector2 to);
};

}  // namespace game
