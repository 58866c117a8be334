#pragma once
// Pack the bag: each thing released within the bag's radius (half its smaller side) flies in
// (0.4 s) and is gone; with every thing packed a tap on the bag solves. A tap on the bag with
// something still out, or on a wrong object, pops the mark up there (0.5 s) and then puts the
// things and the bag back: packed things reappear outside but stay inert and counted.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Gesture.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level046M : public LevelScript {
 public:
  static constexpr float kPackSeconds = 0.4f;

  ObjectRef Wrong;
  std::vector<ObjectRef> allThings;
  std::vector<engine::Vector2> startAllThingsPos;
  engine::Handle<engine::RectTransform> bagRect;
  engine::Vector2 startBagPos;
  float _radis = 0.0f;
  int count = 0;

  void OnDragEnd(const engine::Gesture& gesture);
  void OnClickBagBtn(const engine::Gesture& gesture);
  void OnClickWrong(const engine::Gesture& gesture);
  void ShowWrong(engine::Vector3 position);
  void Rest();

  static void Register(engine::TypeBuilder<Level046M>& t);
  std::string TypeName() const override { return "Level046M"; }

 protected:
  void Awake() override;
};

}  // namespace game
