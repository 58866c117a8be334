#include "reward/daily/DailyComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "reward/daily/DailyManager.h"
#include "reward/tasks/TaskComponents.h"

namespace Tarn {

void RegisterDailyComponents() {
  reward::RegisterTaskComponents();
  engine::RegisterType<DailyManager>("DailyManager");
}

}  // namespace Tarn
