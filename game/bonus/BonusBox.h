#pragma once
// One box of the bonus round. Tapped once the shuffle has dealt the boxes (Data::IsBoxClick),
// it drops its cover (its last child) and pays what `currentBox` holds: a cash box asks the
// reward bridge for its event, the item box shows the round's next button. A box opens once per
// showing of the round; it forgets that whenever it becomes active again.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/bonus/BounsLevel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

enum class BoxType { PP1 = 0, PP2, PP3, PP4, PP5, PP6, AM1, AM2, AM3, AM4, IM };

class BonusBox : public engine::Component {
 public:
  BoxType currentBox = BoxType::PP1;
  // The round this box belongs to; empty: the nearest BounsLevel above it.
  engine::Handle<BounsLevel> bonusLevel;

  void onClick();
  bool IsOpened() const { return _isThisClicked; }

  static void Register(engine::TypeBuilder<BonusBox>& t);
  std::string TypeName() const override { return "BonusBox"; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  BounsLevel* Level();
  void Pay();

  bool _isThisClicked = false;
  bool _subscribed = false;
};

}  // namespace game
