#pragma once
// Watches a level for its solved state and starts the success sequence exactly once.
//
// A level is solved when its script calls passLevel(), when every object of disappearList is
// hidden, or when every object of appearList is shown (either list on its own is enough). In
// the frame of success: the correct mark is scheduled (0.5 s), the manager disarms, the
// fireworks show, the level number advances and is saved, and the pass panel is scheduled
// (2 s). Both delays run on this object and die with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CorrectManager : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> disappearList;
  std::vector<engine::Handle<engine::GameObject>> appearList;
  engine::Handle<engine::GameObject> right;
  bool isCorrect = false;
  bool flag = true;

  void passLevel();
  // Sets isCorrect when every entry's shown state differs from `condition`; never clears it.
  // An entry whose object is gone counts as hidden.
  void checkList(const std::vector<engine::Handle<engine::GameObject>>& list, bool condition);
  // Shows the correct mark, grows it to 1.5 over 0.8 s and hides it again after 0.8 s.
  void Right();

  static void Register(engine::TypeBuilder<CorrectManager>& t);
  std::string TypeName() const override { return "CorrectManager"; }

 private:
  void Update() override;
};

}  // namespace game
