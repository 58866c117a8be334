#pragma once
// Registers the bonus round's component types (BounsLevel, BonusBox, BoxType).

namespace game {

void RegisterBonusComponents();

}  // namespace game
