#pragma once
// The frame the moving-figure levels share: the figure `bagRect` dragged within 150 of the goal
// `tar` solves (0.5 s later, routine); released farther it slides back to its start (0.2 s). A
// wrong move pops the mark up (scale 0 to 1 over 0.5 s), then the figure and the level's
// flags are reset. After success nothing changes state any more.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Gesture.h"
#include "game/levels/LevelScript.h"

namespace game {

class MovingFigureLevel : public LevelScript {
 public:
  static constexpr float kGoalDistance = 150.0f;
  static constexpr float kBackSeconds = 0.2f;

  engine::Handle<engine::RectTransform> bagRect;
  engine::Vector2 startBagPos;
  engine::Handle<engine::RectTransform> tar;
  ObjectRef Wrong;
  bool _isFall = false;
  std::vector<engine::Handle<engine::RectTransform>> allThings;

  void onDragEnd();
  void OnClickWrong(const engine::Gesture& gesture);
  void ShowWrong(engine::Vector3 position);
  // The figure back at its start and the level's own flags reset.
  virtual void Rest();

 protected:
  void Awake() override;
  // The wrong mark's own world position (for falls and jumps).
  engine::Vector3 WrongPosition() const;

  template <class T>
  static void RegisterFrame(engine::TypeBuilder<T>& t);
};

}  // namespace game

#include "engine/scene/TypeBuilder.h"

template <class T>
void game::MovingFigureLevel::RegisterFrame(engine::TypeBuilder<T>& t) {
  t.Check([](const T& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "bagRect", c.bagRect);
    Need(out, "tar", c.tar);
    Need(out, "Wrong", c.Wrong);
  });
  RegisterBase(t, "_isPass", "_isRest");
  t.Field("bagRect", &MovingFigureLevel::bagRect).Field("tar", &MovingFigureLevel::tar);
  t.Field("Wrong", &MovingFigureLevel::Wrong).Field("_isFall", &MovingFigureLevel::_isFall);
  t.Field("allThings", &MovingFigureLevel::allThings);
  t.Method("onDragEnd", &MovingFigureLevel::onDragEnd)
      .Method("OnClickWrong", &MovingFigureLevel::OnClickWrong)
      .Method("ShowWrong", &MovingFigureLevel::ShowWrong)
      .Method("Rest", &MovingFigureLevel::Rest);
}
