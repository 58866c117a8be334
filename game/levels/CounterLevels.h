#pragma once
// The counter puzzles.
//
//   Level035/036/037  a counter from 0 shown in `numText`: add stops at 99, subtract at 0,
//                     clean sets 0; checking the answer (8, 9 after the player was dragged,
//                     6) solves, any other value flashes `Error` for 0.2 s (routine) and keeps
//                     the counter.
//   Level40B          a dial from 1 shown in `NumText` on four buttons it subscribes itself
//                     (after removing their other code listeners): add wraps 99->0, subtract
//                     0->99, clear sets 1; confirm locks the dial and 87 solves, anything else
//                     shows `Wrong` and 0.5 s later (timer) hides it, sets 1 and unlocks.
//   Level034          each onTap adds the frame time to the fill of `red`; full solves.

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelScript.h"

namespace game {

class CounterLevel : public LevelScript {
 public:
  static constexpr int kMax = 99;
  static constexpr float kErrorSeconds = 0.2f;
  engine::Handle<engine::Text> numText;
  ObjectRef Error;
  int num = 0;

  void addNum();
  void subNum();
  void cleanNum();
  void checkNum();

 protected:
  virtual bool IsAnswer() const = 0;
  void Start() override { Show(); }
  void Show();

  template <class T>
  static void RegisterCounter(engine::TypeBuilder<T>& t);
};

class Level035 : public CounterLevel {
 public:
  static constexpr int kAnswer = 8;
  static void Register(engine::TypeBuilder<Level035>& t) { RegisterCounter(t); }
  std::string TypeName() const override { return "Level035"; }

 protected:
  bool IsAnswer() const override { return num == kAnswer; }
};

class Level036 : public CounterLevel {
 public:
  static constexpr int kAnswer = 9;
  bool playerBeDrag = false;
  void dragPlayer() { playerBeDrag = true; }
  static void Register(engine::TypeBuilder<Level036>& t);
  std::string TypeName() const override { return "Level036"; }

 protected:
  bool IsAnswer() const override { return num == kAnswer && playerBeDrag; }
};

class Level037 : public CounterLevel {
 public:
  static constexpr int kAnswer = 6;
  static void Register(engine::TypeBuilder<Level037>& t) { RegisterCounter(t); }
  std::string TypeName() const override { return "Level037"; }

 protected:
  bool IsAnswer() const override { return num == kAnswer; }
};

class Level40B : public LevelScript {
 public:
  static constexpr int kAnswer = 87;
  static constexpr float kWrongSeconds = 0.5f;
  engine::Handle<engine::Button> addBtn, subBtn, confirmBtn, clearBtn;
  engine::Handle<engine::Text> NumText;
  ObjectRef Wrong;
  int num = 1;
  bool isLock = false;

  void OnAdd();
  void OnSub();
  void OnConfirm();
  void OnClear();

  static void Register(engine::TypeBuilder<Level40B>& t);
  std::string TypeName() const override { return "Level40B"; }

 protected:
  void Awake() override;

 private:
  void Show();
};

class Level034 : public LevelScript {
 public:
  engine::Handle<engine::Image> red;
  float fill = 0.0f;

  void onTap();

  static void Register(engine::TypeBuilder<Level034>& t);
  std::string TypeName() const override { return "Level034"; }

 protected:
  void Awake() override;
};

}  // namespace game

template <class T>
void game::CounterLevel::RegisterCounter(engine::TypeBuilder<T>& t) {
  RegisterBase(t, "isPassed", "");
  t.Field("numText", &CounterLevel::numText)
      .Field("Error", &CounterLevel::Error)
      .Field("num", &CounterLevel::num);
  t.Method("addNum", &CounterLevel::addNum)
      .Method("subNum", &CounterLevel::subNum)
      .Method("cleanNum", &CounterLevel::cleanNum)
      .Method("checkNum", &CounterLevel::checkNum);
}
