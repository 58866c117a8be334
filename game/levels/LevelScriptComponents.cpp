#include "game/levels/LevelScriptComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "game/levels/CounterLevels.h"
#include "game/levels/DragTargetLevels.h"
#include "game/levels/LensLevel.h"
#include "game/levels/Level027.h"
#include "game/levels/Level031.h"
#include "game/levels/Level051.h"
#include "game/levels/Level33B.h"
#include "game/levels/LevelP01.h"
#include "game/levels/LevelP02.h"
#include "game/levels/LevelP03.h"
#include "game/levels/LevelP04.h"
#include "game/levels/LevelP05.h"
#include "game/levels/LevelP06.h"
#include "game/levels/LevelP07.h"
#include "game/levels/LevelP08.h"
#include "game/levels/LevelP09.h"
#include "game/levels/LevelP10.h"
#include "game/levels/Level_B34.h"
#include "game/levels/SensorLevels.h"
#include "game/levels/SwapLevels.h"
#include "game/shell/ShellComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "game/toolkit/props/PropsComponents.h"

namespace game {

void RegisterLevelScriptComponents() {
  RegisterShellComponents();
  RegisterToolkitComponents();
  RegisterPropsComponents();
  engine::RegisterType<Level021>("Level021");
  engine::RegisterType<Level022>("Level022");
  engine::RegisterType<Level023>("Level023");
  engine::RegisterType<Level024>("Level024");
  engine::RegisterType<Level025>("Level025");
  engine::RegisterType<Level026>("Level026");
  engine::RegisterType<Level027>("Level027");
  engine::RegisterType<Level028>("Level028");
  engine::RegisterType<Level029>("Level029");
  engine::RegisterType<Level030>("Level030");
  engine::RegisterType<Level031>("Level031");
  engine::RegisterType<Level032>("Level032");
  engine::RegisterType<Level33B>("Level33B");
  engine::RegisterType<Level034>("Level034");
  engine::RegisterType<Level035>("Level035");
  engine::RegisterType<Level036>("Level036");
  engine::RegisterType<Level037>("Level037");
  engine::RegisterType<Level038>("Level038");
  engine::RegisterType<Level40B>("Level40B");
  engine::RegisterType<Level051>("Level051");
  engine::RegisterType<Level_B34>("Level_B34");
  engine::RegisterType<LevelP01>("LevelP01");
  engine::RegisterType<LevelP02>("LevelP02");
  engine::RegisterType<LevelP03>("LevelP03");
  engine::RegisterType<LevelP04>("LevelP04");
  engine::RegisterType<LevelP05>("LevelP05");
  engine::RegisterType<LevelP06>("LevelP06");
  engine::RegisterType<LevelP07>("LevelP07");
  engine::RegisterType<LevelP08>("LevelP08");
  engine::RegisterType<LevelP09>("LevelP09");
  engine::RegisterType<LevelP10>("LevelP10");
}

}  // namespace game
