#pragma once
// Money tree: tap the red man eight times so that he grows, drag him onto the tree (he shrinks
// onto its spot and the tree shakes for 1 s), and the money falls along its path; tapping the
// money solves. A red man tapped fewer times comes back after the shake. The snowman and the
// bucket always go back; a tap on the tree only shakes it. There is no wrong move.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Gesture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level045M : public LevelScript {
 public:
  static constexpr int kTapsToGrow = 7;  // the tap after this many makes him big
  static constexpr float kReturnSeconds = 0.2f;

  engine::Handle<engine::Image> rightImg;
  engine::Handle<engine::RectTransform> tree;
  engine::Handle<engine::Button> treeBtn;
  engine::Handle<engine::Image> imgMoneyTree;
  ObjectRef snowMan, bucket, redMan;
  engine::Vector2 snowManStartPos, bucketStartPos, redManStartPos;
  engine::Handle<engine::RectTransform> tartgetRect;
  bool isBig = false;
  ObjectRef path;
  std::vector<engine::Vector3> pathPoints;
  ObjectRef money;
  int count = 0;

  void OnDragEnd(const engine::Gesture& gesture);
  void OnClickRedMan();
  void OnClickTree();
  void OnClickCoin();
  void Rest() {}

  static void Register(engine::TypeBuilder<Level045M>& t);
  std::string TypeName() const override { return "Level045M"; }

 protected:
  void Awake() override;

 private:
  void ShankTree(float duration, int vibrato, std::function<void()> then);
  void FlyLeaf();
  void Back(engine::GameObject* object, engine::Vector2 to);
};

}  // namespace game
