/*
 * Registers the bonus round's enum, level and box under the names given as strings here. The box's
 * field list lives in BonusBox::Register and the level's in BounsLevel::Register.
 */
#include "game/bonus/BonusComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "game/bonus/BonusBox.h"
#include "game/bonus/BounsLevel.h"

namespace game {

void RegisterBonusComponents() {
  // The names are listed by hand, so a value added to BoxType in the header also needs an entry
  // here.
  engine::RegisterEnum<BoxType>("BoxType", {{"PP1", BoxType::PP1},
                                            {"PP2", BoxType::PP2},
                                            {"PP3", BoxType::PP3},
                                            {"PP4", BoxType::PP4},
                                            {"PP5", BoxType::PP5},
                                            {"PP6", BoxType::PP6},
                                            {"AM1", BoxType::AM1},
                                            {"AM2", BoxType::AM2},
                                            {"AM3", BoxType::AM3},
                                            {"AM4", BoxType::AM4},
                                            {"IM", BoxType::IM}});
  engine::RegisterType<BounsLevel>("BounsLevel");
  engine::RegisterType<BonusBox>("BonusBox");
}

}  // namespace game
