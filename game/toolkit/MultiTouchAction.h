#pragma once
// Hold every spot at once. Each spot of `touchList` sits under a parent whose child 1 is the
// spot's pressed look. A finger coming onto a spot marks it held, hides it and shows the
// pressed look; a finger leaving marks it free (the pressed look stays). Once every spot has
// been hidden, the spots that are not held right now come back one at a time, in rotating
// order, so a player who let go of one must press it again. While a finger is on a spot and
// every spot is held, `right` is shown.
//
// Bind a QuickTouch on each spot's parent (onTouchEnter / onTouchOver / onTouchExit) with the
// spot as the fixed "arg": the parent stays touchable while the spot itself is hidden.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class MultiTouchAction : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> touchList;
  engine::Handle<engine::GameObject> right;
  int sign = 0;  // rotating cursor over touchList
  int len = 0;   // spots, fixed at start

  void OnTouchEnter(engine::GameObject* spot);
  void OnTouchOver(engine::GameObject* spot);
  void OnTouchExit(engine::GameObject* spot);
  // Whether the spot is marked held (touchMap).
  bool IsHeld(const engine::GameObject* spot) const;

  std::string TypeName() const override { return "MultiTouchAction"; }
  static void Register(engine::TypeBuilder<MultiTouchAction>& t);

 protected:
  void Start() override;

 private:
  // Sizes touchMap and len on first use (before Start when a touch comes first).
  void EnsureMap();
  // The spot's index in touchList, or -1 (logged once) for anything else.
  int IndexOf(const engine::GameObject* spot);
  static engine::GameObject* PressedLook(const engine::GameObject& spot);
  void SetPressed(engine::GameObject& spot, bool pressed);

  std::vector<bool> _held;  // touchMap, by index of touchList
  bool _mapped = false;
  bool _loggedStranger = false;
};

}  // namespace game
