#pragma once
// Zoom the dialog to read the code, then type it on the keypad.
//
// The keypad is `numBoardTrue`'s children in order, each with a Button the script subscribes
// itself: children 0-9 type their label's digit, child 10 clears, later ones check. Zooming
// (`enlarge`, +0.4 over 0.6 s, refused above 2) lets the dialog drift by (-5, -6) per frame for
// 0.5 s; a scale strictly between 1 and 1.5 reveals the code for good. `narrow` goes back to
// scale 1 and the start position. The right code is accepted only once revealed; anything else
// flashes `error` for 0.2 s (routine) and clears the field.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level031 : public LevelScript {
 public:
  static constexpr const char* kPassword = "738";  // matches the code the level art shows
  static constexpr size_t kMaxDigits = 3;
  static constexpr float kZoomStep = 0.4f;
  static constexpr float kZoomSeconds = 0.6f;
  static constexpr float kMaxZoomToStep = 2.0f;
  static constexpr float kDriftSeconds = 0.5f;
  static constexpr float kNarrowSeconds = 0.3f;
  static constexpr float kErrorSeconds = 0.2f;
  static constexpr size_t kDigitButtons = 10;

  engine::Handle<engine::Text> passwordText;
  std::string rightPassword;
  ObjectRef smallPasswordObj, passwordBoard, numBoardTrue, error, openBox, dialogBox;
  std::vector<engine::Handle<engine::Button>> numbers;
  engine::Vector3 dlStartPos;
  float currentTime = 0.0f;
  bool isPassed = false;  // the code has been revealed (not the success flag)

  void enlarge();
  void narrow();
  void onNumberBoardClick();
  void num();
  void clean();
  void inspect();
  void showCorrect() override;

  // The typing step of num(): appends `digit` unless three characters are typed already.
  void Type(const std::string& digit);

  static void Register(engine::TypeBuilder<Level031>& t);
  std::string TypeName() const override { return "Level031"; }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
