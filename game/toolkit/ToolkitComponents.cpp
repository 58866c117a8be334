/*
 * Enters the toolkit's components and two enums in the engine's registry under fixed text names.
 * The engine's UI and input types and the game's services go in first, then the toolkit's own,
 * with each enum placed ahead of components further down. A new toolkit component needs its header
 * included above and a RegisterType line here.
 */
#include "game/toolkit/ToolkitComponents.h"

#include "engine/input/InputComponents.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/UiComponents.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/ClickAction.h"
#include "game/toolkit/DragAndClick.h"
#include "game/toolkit/DragLimit.h"
#include "game/toolkit/DragManager.h"
#include "game/toolkit/InitialPosition.h"
#include "game/toolkit/LongTapAction.h"
#include "game/toolkit/LoudnessCheck.h"
#include "game/toolkit/MicInput.h"
#include "game/toolkit/MultiTouchAction.h"
#include "game/toolkit/PinchAction.h"
#include "game/toolkit/PinDrag.h"
#include "game/toolkit/QuickDragClick.h"
#include "game/toolkit/ShakeCheck.h"
#include "game/toolkit/SpecialAction.h"
#include "game/toolkit/SwipeAction.h"

namespace game {

void RegisterToolkitComponents() {
  engine::RegisterUiComponents();
  engine::RegisterInputComponents();
  RegisterServicesComponents();
  // The text names are given by hand and are separate from the C++ identifiers, so renaming an
  // enumerator does not change the name it is registered under.
  engine::RegisterEnum<PinDir>("PinDir", {{"Up", PinDir::Up},
                                          {"Down", PinDir::Down},
                                          {"Right", PinDir::Right},
                                          {"Left", PinDir::Left},
                                          {"RightUp", PinDir::RightUp}});
  engine::RegisterType<ClickAction>("ClickAction");
  engine::RegisterType<DragManager>("DragManager");
  engine::RegisterType<DragLimit>("DragLimit");
  engine::RegisterType<DragAndClick>("DragAndClick");
  engine::RegisterType<InitialPosition>("InitialPosition");
  // The class lives in the nested namespace Vexa, but its registered name leaves that out and
  // equals what its TypeName() returns.
  engine::RegisterType<Vexa::QuickDragClick>("QuickDragClick");
  engine::RegisterType<PinDrag>("PinDrag");
  engine::RegisterType<LongTapAction>("LongTapAction");
  engine::RegisterType<MultiTouchAction>("MultiTouchAction");
  engine::RegisterType<PinchAction>("PinchAction");
  engine::RegisterType<SwipeAction>("SwipeAction");
  engine::RegisterType<ShakeCheck>("ShakeCheck");
  engine::RegisterType<MicInput>("MicInput");
  engine::RegisterType<LoudnessCheck>("LoudnessCheck");
  // These names equal the ones MethodNameText returns and StartReaction accepts. A new reaction
  // needs an entry in all three places as well as in the enum.
  engine::RegisterEnum<MethodName>("MethodName", {{"ToVibrator", MethodName::ToVibrator},
                                                  {"ToMoveDisappear", MethodName::ToMoveDisappear},
                                                  {"ToMoveDisappearSingle", MethodName::ToMoveDisappearSingle},
                                                  {"ToLight", MethodName::ToLight}});
  // Comes after the MethodName enum because the methodName field registered by SpecialAction is of
  // that type.
  engine::RegisterType<SpecialAction>("SpecialAction");
}

}  // namespace game
