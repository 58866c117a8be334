/*
 * Builds a keypad from the children of a board and accepts the code only after the dialog has been
 * seen at a certain zoom. The zoom methods start scale tweens and set `currentTime`; Update reads
 * the live scale and that timer, moves the dialog and sets `isPassed`. Key clicks edit the text in
 * `passwordText`, and inspect compares it with `rightPassword` and checks `isPassed`. Awake must
 * come first, as it subscribes the keys and records the position narrow returns to.
 */
#include "game/levels/Level031.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace game {

void Level031::Awake() {
  numbers.clear();
  if (engine::GameObject* board = numBoardTrue.Get()) {
    // One entry per child, so a key without a Button keeps an empty entry and the roles of the
    // keys after it do not shift.
    numbers.resize(board->ChildCount());
    for (size_t i = 0; i < board->ChildCount(); ++i) {
      engine::Button* button = board->Child(i)->GetComponent<engine::Button>();
      numbers[i] = button;
      if (!button) {
        engine::Log::Error("Level031 on \"" + GetGameObject().Path() + "\": keypad key \"" +
                           board->Child(i)->Path() + "\" has no Button");
        continue;
      }
      // The role depends on the child's place alone: index 9 still types, 10 clears, and 11
      // checks.
      void (Level031::*handler)() = i < kDigitButtons    ? &Level031::num
                                    : i == kDigitButtons ? &Level031::clean
                                                         : &Level031::inspect;
      Subscribe(button->onClick, [this, handler] { (this->*handler)(); });
    }
  }
  // Assigned at each Awake, so a value stored in the field before that has no effect.
  rightPassword = kPassword;
  if (engine::GameObject* dialog = dialogBox.Get()) dlStartPos = dialog->GetTransform().Position();
}

void Level031::Update() {
  engine::GameObject* dialog = dialogBox.Get();
  if (!dialog) return;
  // The offset is per frame and only the duration is in seconds: at 60 frames a second, 0.5 s is
  // about 30 steps, or roughly (-150, -180).
  if (currentTime > 0.0f) {
    dialog->GetTransform().Translate({-5.0f, -6.0f, 0.0f});
    currentTime -= GetTime().DeltaTime();
  }
  const float scale = dialog->GetTransform().LocalScale().x;
  // Tests the scale as the tween changes it. A step from 1 heads for 1.4, which lies inside the
  // window, while a dialog resting at exactly 1 reveals nothing. Leaving the window later does not
  // undo the reveal.
  if (scale > 1.0f && scale < 1.5f) {
    isPassed = true;
    SetShown(smallPasswordObj, true);
  }
}

void Level031::enlarge() {
  engine::GameObject* dialog = dialogBox.Get();
  if (!dialog || passed) return;
  engine::Transform& t = dialog->GetTransform();
  // Starting at 1, completed steps end at 1.4, 1.8 and 2.2; at 2.2 the next one is refused. The
  // last step may therefore end above the limit.
  if (t.LocalScale().x > kMaxZoomToStep) return;
  // A zoom still running is finished first, so each step adds exactly one step.
  engine::tween::Kill(engine::ObjectHandle(&t), true);
  engine::tween::Scale(t, t.LocalScale() + engine::Vector3{kZoomStep, kZoomStep, 0.0f}, kZoomSeconds);
  // Restarts the drift time instead of adding to it, so quick steps do not pile up seconds.
  currentTime = kDriftSeconds;
}

void Level031::narrow() {
  engine::GameObject* dialog = dialogBox.Get();
  if (!dialog || passed) return;
  engine::Transform& t = dialog->GetTransform();
  // Unlike enlarge, does not ask for the running zoom to be completed, so the shrink starts from
  // the scale reached so far.
  engine::tween::Kill(engine::ObjectHandle(&t));
  engine::tween::Scale(t, engine::Vector3{1.0f, 1.0f, t.LocalScale().z}, kNarrowSeconds);
  // The drift has to end here, or Update would go on moving the dialog away from the position
  // restored next.
  currentTime = 0.0f;
  t.SetPosition(dlStartPos);
}

void Level031::onNumberBoardClick() {
  SetShown(numBoardTrue, true);
  SetShown(passwordBoard, true);
}

// One handler serves all the digit keys, so the digit comes from the label of the object the event
// system has selected. This relies on the click having selected its key; with no selection or no
// label nothing is typed.
void Level031::num() {
  if (passed) return;
  auto* events = engine::EventSystem::Of(GetEngine());
  engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
  const engine::Text* label = selected ? selected->GetComponentInChildren<engine::Text>() : nullptr;
  if (!label) return;
  Type(label->text);
}

void Level031::Type(const std::string& digit) {
  engine::Text* text = passwordText.Get();
  // Checked before appending: "73" has size 2 and takes another digit, "738" has size 3 and does
  // not. The limit on the result holds for labels of one character.
  if (!text || text->text.size() > kMaxDigits - 1) return;
  text->text += digit;
}

void Level031::clean() {
  if (engine::Text* text = passwordText.Get()) text->text.clear();
}

void Level031::inspect() {
  if (passed || reset) return;
  const engine::Text* text = passwordText.Get();
  // The right digits typed before the reveal count as wrong too, and the field is cleared like any
  // other miss.
  if (text && text->text == rightPassword && isPassed) {
    SetShown(dialogBox, false);
    showCorrect();
    return;
  }
  FlashAndRestore(error, kErrorSeconds, Delay::Routine, [this] { clean(); });
}

// Closes the keypad and shows the open box before the base class handles success, so a solve that
// goes through this override leaves the same scene. inspect has compared the text by then, so
// clearing it is harmless.
void Level031::showCorrect() {
  SetShown(numBoardTrue, false);
  SetShown(passwordBoard, false);
  clean();
  SetShown(openBox, true);
  LevelScript::showCorrect();
}

void Level031::Register(engine::TypeBuilder<Level031>& t) {
  t.Check([](const Level031& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "passwordText", c.passwordText);
    Need(out, "numBoardTrue", c.numBoardTrue);
    Need(out, "dialogBox", c.dialogBox);
    Need(out, "smallPasswordObj", c.smallPasswordObj);
    Need(out, "error", c.error);
    Need(out, "openBox", c.openBox);
    // Awake can only log a key without a Button and leave it dead; this reports each one by index
    // through the type's check.
    if (const engine::GameObject* board = c.numBoardTrue.Get())
      for (size_t i = 0; i < board->ChildCount(); ++i)
        if (!board->Child(i)->GetComponent<engine::Button>())
          out("numBoardTrue", "keypad key " + std::to_string(i) + " \"" + board->Child(i)->Name() +
                                  "\" has no Button (every child of the keypad is a key)");
  });
  RegisterBase(t, "", "");
  t.Field("passwordText", &Level031::passwordText).Field("rightPassword", &Level031::rightPassword);
  t.Field("smallPasswordObj", &Level031::smallPasswordObj).Field("passwordBoard", &Level031::passwordBoard);
  t.Field("numBoardTrue", &Level031::numBoardTrue).Field("error", &Level031::error);
  t.Field("openBox", &Level031::openBox).Field("dialogBox", &Level031::dialogBox);
  t.Field("dlStartPos", &Level031::dlStartPos).Field("currentTime", &Level031::currentTime);
  t.Field("isPassed", &Level031::isPassed);
  t.Method("enlarge", &Level031::enlarge)
      .Method("narrow", &Level031::narrow)
      .Method("onNumberBoardClick", &Level031::onNumberBoardClick)
      .Method("num", &Level031::num)
      .Method("clean", &Level031::clean)
      .Method("inspect", &Level031::inspect);
}

}  // namespace game
