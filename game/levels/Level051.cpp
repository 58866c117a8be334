/*
 * Two triggers can reveal the copy button, and its first click spends it: `isCopy` is set there
 * and not cleared in this code, so afterwards neither trigger brings the button back.
 */
#include "game/levels/Level051.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void Level051::onPlayeLongTap() {
  if (!isCopy) SetShown(copyButton, true);
}

void Level051::onImposterDown() {
  // The flag is tested when the delay ends, not at the press, so a click made during the 1.5 s
  // keeps the button hidden.
  AfterRoutine(kImposterSeconds, [this] {
    if (!isCopy) SetShown(copyButton, true);
  });
}

void Level051::onCopyButtonClick() {
  if (isCopy || passed) return;
  isCopy = true;
  SetShown(copyButton, false);
  SetShown(playerCopy, true);
  if (engine::GameObject* p = player.Get()) engine::tween::MoveX(p->GetTransform(), kPlayerX, kMoveSeconds);
  if (engine::GameObject* c = playerCopy.Get())
    engine::tween::MoveX(c->GetTransform(), -kPlayerX, kMoveSeconds);
  // The wait equals the slide time, so success is reported as the two figures arrive at 200 and
  // -200.
  AfterRoutine(kMoveSeconds, [this] { showCorrect(); });
}

void Level051::Register(engine::TypeBuilder<Level051>& t) {
  t.Check([](const Level051& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "player", c.player);
    Need(out, "playerCopy", c.playerCopy);
    Need(out, "copyButton", c.copyButton);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("player", &Level051::player).Field("playerCopy", &Level051::playerCopy);
  t.Field("copyButton", &Level051::copyButton).Field("isCopy", &Level051::isCopy);
  t.Method("onPlayeLongTap", &Level051::onPlayeLongTap)
      .Method("onImposterDown", &Level051::onImposterDown)
      .Method("onCopyButtonClick", &Level051::onCopyButtonClick);
}

}  // namespace game
