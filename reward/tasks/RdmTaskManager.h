#pragma once
// Builds the live tasks from the scene's task records merged with the stored progress, draws
// the day's daily tasks, raises counters when the game reports progress, keeps the open
// delivery orders of redeem cards, and stores all of it as JSON text in the preference store.
//
//   RdmTaskManager::Instance->AddTaskCount(RdmTaskType::ActiveDay, 1);
//   RedeemActiveTask& order = RdmTaskManager::Instance->GetActiveOrderTask(CurrencyName::Amazon, 0);
//
// Every rewarded video watched through a reward flow reaches AddTaskCount(WatchVideo, 1) through
// the reward bridge's hook, which the manager sets while it lives. Orders take their deadline
// from the order clock: device local time until the game clock that follows the server is
// connected with SetOrderClock.
//
// Stored lists that do not read back are replaced: an unreadable list starts empty, entries that
// are not tasks or orders are dropped, each logged once per load; the records then recreate
// their tasks with count 0. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerService.h"
#include "platform/notifications/LocalDateTime.h"
#include "reward/tasks/RdmTask.h"
#include "reward/tasks/RdmTaskConfig.h"
#include "reward/tasks/RdmTaskGroup.h"
#include "reward/tasks/RedeemActiveTask.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmTaskManager : public engine::Component {
 public:
  static constexpr const char* TaskJsonPrefKey = "TaskJsonPrefKey";
  static constexpr const char* ActiveOrderTaskListJsonKeyPref = "ActiveOrderTaskListJsonKeyPref";
  static constexpr const char* DailyTaskIdListJsonKeyPref = "dailyTaskIdListJsonKeyPref";
  static constexpr const char* LastGetDailyTaskTimeJsonKeyPref = "LastGetDailyTaskTimeJsonKeyPref";

  static engine::Handle<RdmTaskManager> Instance;

  // Scene data.
  int dailyTaskCount = 4;  // lowered to the number of daily records when that is smaller
  std::vector<RdmTaskConfig> taskConfigs;
  std::vector<RdmTaskGroupConfig> taskGroupConfigs;

  // Live state.
  std::map<std::string, RdmTask> taskDict;  // every stored task plus those created from records
  std::vector<RdmTask> taskList;            // what is saved; rebuilt from taskDict
  std::vector<RdmTask*> subTaskList;        // tasks of non-daily records, record order
  std::array<std::vector<RdmTask*>, kRdmTaskTypeCount> typeTaskListDict;  // by type, from records
  std::vector<std::string> taskGroupOrder;                                // group ids in record order
  std::map<std::string, RdmTaskGroup> taskGroupDict;
  std::vector<RedeemActiveTask> activeOrderTasks;

  // The live task with that id; null (and an error logged) for an id no task has, or without a
  // manager.
  static RdmTask* GetTask(const std::string& id);

  // Today's daily tasks in drawing order.
  std::vector<RdmTask*> DailyTaskList();
  const std::vector<RdmTask*>& AllDailyTaskList() const { return _allDailyTaskList; }
  // The groups in record order.
  std::vector<RdmTaskGroup*> TaskGroupList();

  // Adds `count` to every task of the type (claimed ones too); WatchVideo also adds 1 (not
  // `count`) to every open order. Saves.
  void AddTaskCount(RdmTaskType type, int count);
  // Sets every task of the type to 0 and saves.
  void ClearTaskCount(RdmTaskType type);

  // The card's open order; without one, a new order (deadline three days after the order
  // clock's now, count 0) is appended and saved. The reference lives until the list changes.
  RedeemActiveTask& GetActiveOrderTask(ui::CurrencyName currency, int cardIndex);
  // Null when the card has no open order.
  RedeemActiveTask* FindActiveOrderTask(ui::CurrencyName currency, int cardIndex);
  // Removes the card's first order and saves at once, so a completed or refunded order cannot
  // come back after a crash.
  void RemoveActiveOrderTask(ui::CurrencyName currency, int cardIndex);

  // Rebuilds taskList, writes the task and order lists and makes them durable.
  void SaveTask();
  // Draws a new daily list when the device's local date differs from the drawing date.
  void CheckDailyTaskTime();
  // Resets every daily task and draws dailyTaskCount distinct ones (engine::Random).
  void GetNewDailyTaskIdList();

  const std::vector<std::string>& TodayDailyTaskIdList() const { return _todayDailyTaskIdList; }
  const platform::LocalDateTime& LastGetDailyTaskTime() const { return _lastGetDailyTaskTime; }

  // The "now" of new orders' deadlines; an empty function goes back to the device clock.
  static void SetOrderClock(std::function<platform::LocalDateTime()> clock);
  static platform::LocalDateTime OrderNow();

  static void Register(engine::TypeBuilder<RdmTaskManager>& t);
  std::string TypeName() const override { return "RdmTaskManager"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadTasks();
  void LoadOrders();
  void LoadDailyList();
  void StoreDailyList();

  std::vector<RdmTask*> _allDailyTaskList;
  std::vector<std::string> _todayDailyTaskIdList;
  platform::LocalDateTime _lastGetDailyTaskTime;
  engine::TimerId _checkTimer;
};

}  // namespace reward
