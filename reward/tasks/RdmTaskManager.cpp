/*
 * Owns the live tasks, the task groups, the active redeem orders and the day's drawn task list,
 * and keeps tasks, orders and the daily list in Prefs. Awake loads stored state, merges in the
 * scene records, then installs the video hook and a timer that redraws the daily list when the
 * date changes. taskDict holds the tasks themselves; the daily, sub-task and per-type lists are
 * pointers into it. Changes made through the methods here end in SaveTask, while code that edits a
 * task directly has to call it.
 */
#include "reward/tasks/RdmTaskManager.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/TaskDateTime.h"

namespace reward {

// Set by Awake and cleared by OnDestroy; the static lookups and the video hook go through it, so
// they cope with a scene that has no manager.
engine::Handle<RdmTaskManager> RdmTaskManager::Instance;

namespace {

// Empty until SetOrderClock is called; OrderNow then falls back to the local clock.
std::function<platform::LocalDateTime()>& OrderClock() {
  static std::function<platform::LocalDateTime()> clock;
  return clock;
}

void LogProblem(const std::string& what) {
  engine::Log::Warning("RdmTaskManager: " + what);
}

// The stored text as a JSON array; an empty text is an empty list, anything else that is not an
// array is logged and read as empty.
nlohmann::json ReadArray(const char* key) {
  const std::string text = engine::Prefs::Shared().GetString(key, "");
  if (text.empty()) return nlohmann::json::array();
  // With exceptions turned off, malformed text parses to a discarded value, which is not an array
  // and so takes the same branch as a wrong type.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) {
    LogProblem(std::string("\"") + key + "\" is not a JSON list; it starts empty");
    return nlohmann::json::array();
  }
  return j;
}

}  // namespace

void RdmTaskManager::Register(engine::TypeBuilder<RdmTaskManager>& t) {
  t.Field("dailyTaskCount", &RdmTaskManager::dailyTaskCount)
      .Field("taskConfigs", &RdmTaskManager::taskConfigs)
      .Field("taskGroupConfigs", &RdmTaskManager::taskGroupConfigs);
  t.Method("CheckDailyTaskTime", &RdmTaskManager::CheckDailyTaskTime);
}

void RdmTaskManager::Awake() {
  Instance = this;
  // LoadTasks appends to these lists without clearing them, and the pointers they hold die when it
  // clears taskDict.
  for (auto& list : typeTaskListDict) list.clear();
  LoadTasks();
  LoadOrders();
  // Has to follow both loads: SaveTask writes tasks and orders together, so saving before
  // LoadOrders would replace the stored orders with an empty list. It also stores tasks newly
  // created from records.
  SaveTask();

  taskGroupDict.clear();
  taskGroupOrder.clear();
  for (const RdmTaskGroupConfig& config : taskGroupConfigs) {
    // emplace refuses an id already present. taskGroupOrder records the accepted ids in scene
    // order for TaskGroupList.
    if (!taskGroupDict.emplace(config.id, RdmTaskGroup(config)).second) {
      engine::Log::Error(Name() + ": RdmTaskManager.taskGroupConfigs: a second group \"" + config.id +
                         "\" (the first is kept)");
      continue;
    }
    taskGroupOrder.push_back(config.id);
  }

  // Needs _allDailyTaskList from LoadTasks, both to check stored ids and to draw new ones.
  LoadDailyList();

  // Looks up Instance at call time instead of capturing this, so a call without a live manager
  // does nothing.
  RdmSdkManager::GetHooks().addWatchVideoTask = [](int count) {
    if (RdmTaskManager* manager = Instance.Get()) manager->AddTaskCount(RdmTaskType::WatchVideo, count);
  };
  engine::Handle<RdmTaskManager> self(this);
  // Runs once a second, so a change of date during play is noticed without a restart.
  _checkTimer = GetEngine().Timers().Every(
      1.0,
      [self] {
        if (RdmTaskManager* manager = self.Get()) manager->CheckDailyTaskTime();
      },
      engine::ObjectHandle(this));
}

void RdmTaskManager::OnDestroy() {
  // If another manager has since taken over Instance, the hook serves that one, and both must be
  // left alone.
  if (Instance.Get() != this) return;
  Instance = nullptr;
  RdmSdkManager::GetHooks().addWatchVideoTask = nullptr;
}

// Works in two passes: stored tasks go into taskDict first, then records add the ids still absent.
// A stored task without a record stays in taskDict and is saved again, but joins none of the
// lists.
void RdmTaskManager::LoadTasks() {
  taskDict.clear();
  subTaskList.clear();
  _allDailyTaskList.clear();
  int dropped = 0;
  std::string firstProblem;
  for (const nlohmann::json& entry : ReadArray(TaskJsonPrefKey)) {
    std::string error;
    std::optional<RdmTask> task = RdmTask::FromJson(entry, error);
    // The first entry with an id wins. A repeat parses correctly, so it is the error text that
    // marks it as dropped below.
    if (task && !taskDict.emplace(task->id, *task).second)
      error = "a second stored task \"" + task->id + "\"";
    if (!task || !error.empty()) {
      if (dropped++ == 0) firstProblem = error;
    }
  }
  if (dropped > 0)
    LogProblem(std::to_string(dropped) + " stored task(s) dropped from \"" + TaskJsonPrefKey +
               "\" (first: " + firstProblem + ")");

  std::set<std::string> seen;
  for (const RdmTaskConfig& config : taskConfigs) {
    if (!seen.insert(config.id).second) {
      engine::Log::Error(Name() + ": RdmTaskManager.taskConfigs: a second record \"" + config.id +
                         "\" (the first is kept)");
      continue;
    }
    // Builds a task from the record just when the id is new. A task stored at 3 of 5 stays 3 of 5
    // even if its record now says 10.
    auto [it, created] = taskDict.try_emplace(config.id, config);
    RdmTask* task = &it->second;
    // The record's affiliation decides the list, not the stored one, so moving a task in the scene
    // data takes effect for saved progress too.
    if (config.affiliation == RdmTaskAffiliation::DailyTask)
      _allDailyTaskList.push_back(task);
    else
      subTaskList.push_back(task);
    // The live task's own type: a stored task keeps what it was stored with.
    typeTaskListDict[static_cast<size_t>(task->type)].push_back(task);
  }
}

void RdmTaskManager::LoadOrders() {
  activeOrderTasks.clear();
  int dropped = 0;
  std::string firstProblem;
  for (const nlohmann::json& entry : ReadArray(ActiveOrderTaskListJsonKeyPref)) {
    std::string error;
    if (std::optional<RedeemActiveTask> order = RedeemActiveTask::FromJson(entry, error))
      activeOrderTasks.push_back(*order);
    else if (dropped++ == 0)
      firstProblem = error;
  }
  if (dropped > 0)
    LogProblem(std::to_string(dropped) + " stored order(s) dropped from \"" + ActiveOrderTaskListJsonKeyPref +
               "\" (first: " + firstProblem + ")");
}

// Restores the date and ids of the last draw. A valid list from an earlier day is loaded as it is;
// the timer's date check then replaces it.
void RdmTaskManager::LoadDailyList() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  const std::string storedDate = prefs.GetString(LastGetDailyTaskTimeJsonKeyPref, "");
  bool redraw = false;
  if (storedDate.empty()) {
    // With no stored date, today is taken so that the timer does not see a change of day; a draw
    // still follows below if the id list is empty.
    _lastGetDailyTaskTime = DateOnly(platform::LocalClock::Now());
    prefs.SetString(LastGetDailyTaskTimeJsonKeyPref, FormatTaskDateTime(_lastGetDailyTaskTime));
    prefs.Save();
  } else if (std::optional<platform::LocalDateTime> date = ParseTaskDateTime(storedDate)) {
    _lastGetDailyTaskTime = *date;
  } else {
    LogProblem(std::string("\"") + LastGetDailyTaskTimeJsonKeyPref + "\" holds \"" + storedDate +
               "\", not a date; a new daily list is drawn");
    // The date member was not set on this path; the forced draw sets it to today.
    redraw = true;
  }

  _todayDailyTaskIdList.clear();
  const std::string text = prefs.GetString(DailyTaskIdListJsonKeyPref, "");
  const nlohmann::json ids =
      text.empty() ? nlohmann::json::array() : nlohmann::json::parse(text, nullptr, false);
  bool valid = ids.is_array();
  std::set<std::string> seen;
  if (valid) {
    for (const nlohmann::json& id : ids) {
      // is_string comes first because get throws on another type. An id must also belong to a
      // current daily task, so a list naming a removed one is refused.
      const bool daily =
          id.is_string() && std::any_of(_allDailyTaskList.begin(), _allDailyTaskList.end(),
                                        [&id](const RdmTask* t) { return t->id == id.get<std::string>(); });
      // One unknown or repeated id voids the whole list instead of leaving a shorter one.
      if (!daily || !seen.insert(id.get<std::string>()).second) {
        valid = false;
        break;
      }
      _todayDailyTaskIdList.push_back(id.get<std::string>());
    }
  }
  if (!valid) {
    LogProblem(std::string("\"") + DailyTaskIdListJsonKeyPref +
               "\" is not a list of daily task ids; a new daily list is drawn");
    _todayDailyTaskIdList.clear();
  }
  if (redraw || _todayDailyTaskIdList.empty() || _allDailyTaskList.empty()) GetNewDailyTaskIdList();
}

// Draws tasks at random without repeats. Progress is reset for the undrawn daily tasks too, so
// whichever is drawn on a later day starts fresh.
void RdmTaskManager::GetNewDailyTaskIdList() {
  for (RdmTask* task : _allDailyTaskList) {
    task->currentCount = 0;
    task->isClaimed = false;
  }
  std::vector<RdmTask*> candidates = _allDailyTaskList;
  // Keeps the loop from drawing out of an empty list: with 2 candidates and a count of 3, the
  // count becomes 2 and stays so for this manager.
  if (static_cast<int>(candidates.size()) < dailyTaskCount)
    dailyTaskCount = static_cast<int>(candidates.size());
  _todayDailyTaskIdList.clear();
  for (int i = 0; i < dailyTaskCount; ++i) {
    // The index must stay below the size, so this relies on Range leaving out its upper bound.
    // Drawing 3 of 5 picks from 5, then 4, then 3 candidates.
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    _todayDailyTaskIdList.push_back(candidates[static_cast<size_t>(index)]->id);
    candidates.erase(candidates.begin() + index);
  }
  // Set before storing, so the saved date matches the new list and the next timer check finds
  // nothing to do.
  _lastGetDailyTaskTime = DateOnly(platform::LocalClock::Now());
  StoreDailyList();
}

// Does not call Save itself: the Save at the end of SaveTask writes out these two strings as well.
void RdmTaskManager::StoreDailyList() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(DailyTaskIdListJsonKeyPref, nlohmann::json(_todayDailyTaskIdList).dump());
  prefs.SetString(LastGetDailyTaskTimeJsonKeyPref, FormatTaskDateTime(_lastGetDailyTaskTime));
  // The reset counts go with the list, so a drawn list never meets yesterday's progress.
  SaveTask();
}

void RdmTaskManager::CheckDailyTaskTime() {
  // Tests for a different date, not a later one, so a clock moved back a day also draws a new
  // list.
  if (DateOnly(platform::LocalClock::Now()) != DateOnly(_lastGetDailyTaskTime)) GetNewDailyTaskIdList();
}

// The pointer refers to the entry inside taskDict, so it must not be kept past a reload of the
// tasks. Callers have to handle null.
RdmTask* RdmTaskManager::GetTask(const std::string& id) {
  RdmTaskManager* manager = Instance.Get();
  if (manager == nullptr) {
    engine::Log::Error("RdmTaskManager: no task manager in the scene (asked for task \"" + id + "\")");
    return nullptr;
  }
  auto it = manager->taskDict.find(id);
  if (it == manager->taskDict.end()) {
    engine::Log::Error("RdmTaskManager: no task \"" + id + "\"; every task needs a record in taskConfigs");
    return nullptr;
  }
  return &it->second;
}

// Keeps the order of the draw; an id without a live task is skipped silently, unlike in GetTask.
std::vector<RdmTask*> RdmTaskManager::DailyTaskList() {
  std::vector<RdmTask*> list;
  for (const std::string& id : _todayDailyTaskIdList) {
    auto it = taskDict.find(id);
    if (it != taskDict.end()) list.push_back(&it->second);
  }
  return list;
}

std::vector<RdmTaskGroup*> RdmTaskManager::TaskGroupList() {
  std::vector<RdmTaskGroup*> list;
  // at cannot throw here, because Awake lists just those ids it has put into taskGroupDict.
  for (const std::string& id : taskGroupOrder) list.push_back(&taskGroupDict.at(id));
  return list;
}

void RdmTaskManager::AddTaskCount(RdmTaskType type, int count) {
  // Reaches daily tasks that are not on today's list as well, since the type lists hold the tasks
  // of all accepted records.
  for (RdmTask* task : typeTaskListDict[static_cast<size_t>(type)]) task->AddCount(count);
  if (type == RdmTaskType::WatchVideo)
    for (RedeemActiveTask& order : activeOrderTasks)
      if (order.currentCount < std::numeric_limits<int>::max()) ++order.currentCount;
  SaveTask();
}

// Leaves isClaimed and the orders' counts untouched.
void RdmTaskManager::ClearTaskCount(RdmTaskType type) {
  for (RdmTask* task : typeTaskListDict[static_cast<size_t>(type)]) task->currentCount = 0;
  SaveTask();
}

// The result points at the entry itself, so it is dead once RemoveActiveOrderTask erases that
// order.
RedeemActiveTask* RdmTaskManager::FindActiveOrderTask(ui::CurrencyName currency, int cardIndex) {
  for (RedeemActiveTask& order : activeOrderTasks)
    if (order.currencyName == currency && order.cardIndex == cardIndex) return &order;
  return nullptr;
}

// Finds or creates: a new order is stamped with OrderNow and saved at once, so its start time
// survives a restart. Use FindActiveOrderTask to look without creating.
RedeemActiveTask& RdmTaskManager::GetActiveOrderTask(ui::CurrencyName currency, int cardIndex) {
  if (RedeemActiveTask* order = FindActiveOrderTask(currency, cardIndex)) return *order;
  activeOrderTasks.emplace_back(currency, cardIndex, OrderNow());
  SaveTask();
  return activeOrderTasks.back();
}

void RdmTaskManager::RemoveActiveOrderTask(ui::CurrencyName currency, int cardIndex) {
  auto it =
      std::find_if(activeOrderTasks.begin(), activeOrderTasks.end(), [&](const RedeemActiveTask& order) {
        return order.currencyName == currency && order.cardIndex == cardIndex;
      });
  // Nothing changed, so nothing is saved.
  if (it == activeOrderTasks.end()) return;
  activeOrderTasks.erase(it);
  SaveTask();
}

// Rewrites both stored lists in full from memory, which makes it fit for any change to tasks or
// orders. taskList is rebuilt as copies, so editing its entries does not affect the live tasks.
void RdmTaskManager::SaveTask() {
  taskList.clear();
  nlohmann::json tasks = nlohmann::json::array();
  for (const auto& [id, task] : taskDict) {
    taskList.push_back(task);
    tasks.push_back(task.ToJson());
  }
  nlohmann::json orders = nlohmann::json::array();
  for (const RedeemActiveTask& order : activeOrderTasks) orders.push_back(order.ToJson());
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(TaskJsonPrefKey, tasks.dump());
  prefs.SetString(ActiveOrderTaskListJsonKeyPref, orders.dump());
  prefs.Save();
}

// Passing an empty function brings back the local clock. This affects order times; the daily list
// reads the local clock directly.
void RdmTaskManager::SetOrderClock(std::function<platform::LocalDateTime()> clock) {
  OrderClock() = std::move(clock);
}

platform::LocalDateTime RdmTaskManager::OrderNow() {
  return OrderClock() ? OrderClock()() : platform::LocalClock::Now();
}

}  // namespace reward
