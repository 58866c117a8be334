/*
 * Decides whether a redeem card's conditions are met and keeps its redeemed flag in the
 * preferences. A card record names a currency, an item index and sub-tasks; the amount comes from
 * the matching RdmItem, and the live progress from RdmTaskManager. The manager indexes the records
 * in Awake, and when RdmSdkManager reports open it copies the items' condition values into the
 * sub-tasks' targets. IsComplete then combines the cash checks with those live tasks.
 */
#include "reward/redeem/RdmRedeemCardConfig.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

engine::Handle<RdmRedeemCardConfigManager> RdmRedeemCardConfigManager::Instance;

namespace {

// The live task of a sub-task record, with the active-day counter read first; null (and an
// error) for an id without a task.
RdmTask* LiveTask(const std::string& id) {
  RdmTask* task = RdmTaskManager::GetTask(id);  // logs an unknown id
  if (!task) return nullptr;
  // Written into the manager's own task, not a copy, so other readers of that task see the fresh
  // count too.
  if (task->type == RdmTaskType::ActiveDay) task->currentCount = RdmNS::RdmApi::GetDayActive();
  return task;
}

}  // namespace

void RdmRedeemCardConfig::Register(engine::RecordBuilder<RdmRedeemCardConfig>& r) {
  r.Field("currencyName", &RdmRedeemCardConfig::currencyName)
      .Field("itemIndex", &RdmRedeemCardConfig::itemIndex)
      .Field("taskGroupConfig", &RdmRedeemCardConfig::taskGroupConfig);
}

const RdmNS::RdmItem* RdmRedeemCardConfig::Item() const {
  return RdmSdkManager::GetTargetRdmItem(currencyName, itemIndex);
}

std::string RdmRedeemCardConfig::RedeemedKey() const {
  // Stored flags are found by this exact text, so changing the prefix, currency text or index
  // format would make redeemed cards look unredeemed.
  return std::string(RedeemStatusPrevStr) + std::string(ui::CurrencyNameText(currencyName)) +
         std::to_string(itemIndex);
}

bool RdmRedeemCardConfig::IsRedeemed() const {
  return engine::Prefs::Shared().GetInt(RedeemedKey(), 0) == 1;
}

void RdmRedeemCardConfig::SetToRedeemed() const {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(RedeemedKey(), 1);
  // Saved at once instead of waiting for some later save to carry the flag.
  prefs.Save();
}

// Builds the cash condition as a temporary task from the item and balance; it is not looked up in
// RdmTaskManager.
RdmTask RdmRedeemCardConfig::DefaultTask() const {
  RdmTask task;
  task.id = RedeemedKey() + "Cash";
  task.type = RdmTaskType::Cash;
  task.affiliation = RdmTaskAffiliation::SubTask;
  task.currencyName = currencyName;
  const RdmNS::RdmItem* item = Item();
  // Fractions are cut off: a value of 10.5 gives a target of 10. A missing item gives 0, which any
  // balance from 0 up satisfies; IsFunded is what rejects that case.
  task.targetCount = item ? static_cast<int>(std::trunc(item->value)) : 0;
  // A redeemed card reports its full target, so its cash row stays complete whatever the balance
  // is now.
  task.currentCount =
      IsRedeemed() ? task.targetCount : static_cast<int>(std::trunc(CurrencyManager::GetCash(currencyName)));
  return task;
}

bool RdmRedeemCardConfig::IsCashComplete() const {
  const RdmTask task = DefaultTask();
  return task.currentCount >= task.targetCount;
}

// Compares the untruncated amounts. With an item of 10.5 and a balance of 10.2, IsCashComplete
// sees 10 of 10 and passes, while this returns false.
bool RdmRedeemCardConfig::IsFunded() const {
  if (IsRedeemed()) return true;
  const RdmNS::RdmItem* item = Item();
  return item && CurrencyManager::GetCash(currencyName) >= item->value;
}

// Needs both cash checks and then every sub-task; a card without sub-tasks depends on cash alone.
// An id without a task makes the card incomplete.
bool RdmRedeemCardConfig::IsComplete() const {
  if (!IsCashComplete() || !IsFunded()) return false;
  for (const RdmTaskConfig& sub : taskGroupConfig.subTaskConfigs) {
    RdmTask* task = LiveTask(sub.id);
    if (!task || task->currentCount < task->targetCount) return false;
  }
  return true;
}

RdmTaskType TaskTypeOfCondition(const std::string& name) {
  if (name == "cp_level") return RdmTaskType::PassLevel;
  if (name == "show_ad_number") return RdmTaskType::WatchVideo;
  return RdmTaskType::ActiveDay;  // "active_day" and any name the game does not know
}

void RdmRedeemCardConfigManager::Register(engine::TypeBuilder<RdmRedeemCardConfigManager>& t) {
  t.Field("rdmRedeemCardConfigs", &RdmRedeemCardConfigManager::rdmRedeemCardConfigs);
}

void RdmRedeemCardConfigManager::Awake() {
  Instance = this;
  _rdmRedeemCardConfigDict.clear();
  for (size_t i = 0; i < rdmRedeemCardConfigs.size(); ++i) {
    const RdmRedeemCardConfig& card = rdmRedeemCardConfigs[i];
    // Stores the record's position in the vector, keyed by currency and then item index. emplace
    // leaves an existing entry alone, so the first of two duplicates stays. Reordering the vector
    // afterwards would make these positions point at the wrong cards.
    if (!_rdmRedeemCardConfigDict[card.currencyName].emplace(card.itemIndex, i).second)
      engine::Log::Error("RdmRedeemCardConfigManager: two card records for " +
                         std::string(ui::CurrencyNameText(card.currencyName)) + " item " +
                         std::to_string(card.itemIndex) + "; the first is used");
  }
  engine::Handle<RdmRedeemCardConfigManager> self(this);
  // Registered after the index is built, because UpdateTaskTarget finds its cards through it.
  RdmSdkManager::OnRdmOpen([self] {
    RdmRedeemCardConfigManager* manager = self.Get();
    if (!manager) return;
    manager->UpdateTaskTarget(ui::CurrencyName::PayPal);
    manager->UpdateTaskTarget(ui::CurrencyName::Amazon);
    // One save after both currencies covers all the changed targets.
    if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) tasks->SaveTask();
  });
}

void RdmRedeemCardConfigManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

// Returns null without a manager or a matching record. The pointer leads into the manager's
// vector, so it must not be kept past a change to that vector or the manager's destruction.
const RdmRedeemCardConfig* RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(ui::CurrencyName currency,
                                                                              int index) {
  RdmRedeemCardConfigManager* manager = Instance.Get();
  if (!manager) return nullptr;
  auto byCurrency = manager->_rdmRedeemCardConfigDict.find(currency);
  if (byCurrency == manager->_rdmRedeemCardConfigDict.end()) return nullptr;
  auto byIndex = byCurrency->second.find(index);
  if (byIndex == byCurrency->second.end()) return nullptr;
  return &manager->rdmRedeemCardConfigs[byIndex->second];
}

// Does nothing until both the item list and the task manager exist.
void RdmRedeemCardConfigManager::UpdateTaskTarget(ui::CurrencyName currency) {
  const std::vector<RdmNS::RdmItem>* items = RdmSdkManager::GetAllItems(currency);
  RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
  if (!items || !tasks) return;
  for (size_t i = 0; i < items->size(); ++i) {
    // An item's position in the list serves as the card's itemIndex, so the records must follow
    // the order of the items.
    const RdmRedeemCardConfig* card = GetRdmRedeemCardConfig(currency, static_cast<int>(i));
    if (!card) {
      engine::Log::Warning("RdmRedeemCardConfigManager: no card record for " +
                           std::string(ui::CurrencyNameText(currency)) + " item " + std::to_string(i));
      continue;
    }
    // A condition sets each sub-task of its type on this card: "cp_level" with value 20 gives its
    // PassLevel sub-tasks a target of 20. If two conditions map to the same type, the later one
    // overwrites the earlier.
    for (const RdmNS::RdmItemCondition& condition : (*items)[i].conditions) {
      const RdmTaskType type = TaskTypeOfCondition(condition.name.value_or(""));
      for (const RdmTaskConfig& sub : card->taskGroupConfig.subTaskConfigs)
        if (sub.type == type)
          if (RdmTask* task = RdmTaskManager::GetTask(sub.id))
            task->targetCount = static_cast<int>(condition.value);
    }
  }
}

}  // namespace reward
