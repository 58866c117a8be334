/*
 * Forwards the game's calls to the parts of the running RdmSdk object and supplies a neutral
 * answer when a needed part is absent. Counter calls need only the object and its achievement
 * manager, whatever the status, while reward, configuration and review calls also need the status
 * RDM_OPEN. The time request works without the object: its callbacks sit in two variables of this
 * file until the answer arrives.
 */
#include "sdk/rdm/RdmApi.h"

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

namespace RdmNS {
namespace {

GetTimestampSuccess g_gts;
GetTimestampFail g_gtf;

// The SDK object keeps ownership; callers use the pointer at once and do not store it.
RdmAchievementManager* Counters() {
  RdmSdk* sdk = RdmSdk::GetInstance();
  return sdk ? sdk->achievementManager.get() : nullptr;
}

// An open status says nothing about the single members, so callers still test the manager or
// configuration they are about to use.
RdmSdk* OpenSdk() {
  RdmSdk* sdk = RdmSdk::GetInstance();
  return sdk && RdmSdk::rdmStatus == RdmStatus::RDM_OPEN ? sdk : nullptr;
}

}  // namespace

void RdmApi::Init(const InitInfo& initInfo, OpenRdmSuccess success, OpenRdmFail fail) {
  RdmSdk::Init(initInfo, std::move(success), std::move(fail));
}

RdmStatus RdmApi::GetRdmStatus() { return RdmSdk::rdmStatus; }

void RdmApi::GetTimestampFromNetwork(engine::Component* runner, GetTimestampSuccess gts, GetTimestampFail gtf) {
  // The callbacks are stored before the request starts, because the handlers below capture nothing
  // and read these variables when the answer comes.
  g_gts = std::move(gts);
  g_gtf = std::move(gtf);
  RdmBase::HttpGET(
      runner, RdmSdk::TIME_UTL(),
      [](const NullableText& text) {
        // Parsing with exceptions switched off turns malformed text into a discarded value, which
        // is not an object and so ends in the failure branch, as does an empty answer.
        const nlohmann::json answer = nlohmann::json::parse(text.value_or(""), nullptr, false);
        auto it = answer.is_object() ? answer.find("timestamp") : answer.end();
        if (!answer.is_object() || it == answer.end() || !it->is_number_integer()) {
          if (g_gtf) g_gtf(-1, "the answer has no integer \"timestamp\"");
          return;
        }
        // The server sends milliseconds: 1700000000123 becomes 1700000000.
        if (g_gts) g_gts(static_cast<int32_t>(it->get<int64_t>() / 1000));
      },
      [](int64_t code, const std::string& errorMsg) {
        if (g_gtf) g_gtf(code, errorMsg);
      });
}

CanShowResult RdmApi::ShowCollectWithEvent(const std::string& currency, const std::string& name) {
  RdmSdk* sdk = OpenSdk();
  if (sdk == nullptr) return CanShowResult::Fail(kNotInitReason);
  if (!sdk->rdmPopManager) return CanShowResult::Fail(kNoPopManagerReason);
  // From here on, the pop manager decides and gives its own reason for a refusal.
  return sdk->rdmPopManager->CanShow(currency, name);
}

void RdmApi::CollectCash(const CanShowResult& result) {
  RdmSdk* sdk = RdmSdk::GetInstance();
  // Stricter than AddCashWithType: the callback manager must exist as well, or the result is not
  // booked.
  if (sdk == nullptr || !sdk->rdmCallbackManager || !sdk->achievementManager) return;
  sdk->achievementManager->AddCash(result).Save();
}

void RdmApi::AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, float value) {
  if (RdmAchievementManager* counters = Counters()) counters->AddCashWithType(coinRuleType, currency, value).Save();
}

float RdmApi::GetCash(const std::string& currency) {
  RdmAchievementManager* counters = Counters();
  return counters ? counters->GetCash(currency) : 0.0f;
}

int RdmApi::GetDayActive() {
  RdmAchievementManager* counters = Counters();
  return counters ? counters->GetActiveDay() : 0;
}

void RdmApi::SetLevel(int level) {
  // No Save follows here, unlike in the cash calls; the same holds for SetTollgate and
  // IncShowAdNumber.
  if (RdmAchievementManager* counters = Counters()) counters->SetLevel(level);
}

int RdmApi::GetLevel() {
  RdmAchievementManager* counters = Counters();
  return counters ? counters->GetLevel() : 0;
}

void RdmApi::SetTollgate(int level) {
  if (RdmAchievementManager* counters = Counters()) counters->SetTollgate(level);
}

int RdmApi::GetTollgate() {
  RdmAchievementManager* counters = Counters();
  return counters ? counters->GetTollgate() : 0;
}

void RdmApi::IncShowAdNumber() {
  if (RdmAchievementManager* counters = Counters()) counters->IncShowAdNumber();
}

int RdmApi::GetShowAdNumber() {
  RdmAchievementManager* counters = Counters();
  return counters ? counters->GetShowAdNumber() : 0;
}

std::optional<std::vector<std::string>> RdmApi::GetAllCurrency() {
  RdmSdk* sdk = OpenSdk();
  if (sdk == nullptr || !sdk->rdmConfig) return std::nullopt;
  // An empty optional means the mode is not open or has no configuration, which callers can tell
  // apart from an empty list.
  return sdk->rdmConfig->GetAllCurrency();
}

const std::vector<RdmItem>* RdmApi::GetAllItems(const std::string& currency) {
  RdmSdk* sdk = OpenSdk();
  if (sdk == nullptr || !sdk->rdmConfig) return nullptr;
  return sdk->rdmConfig->GetAllItems(currency);
}

const RdmItem* RdmApi::GetRdmItemByIndex(const std::string& currency, int index) {
  const std::vector<RdmItem>* items = GetAllItems(currency);
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. With
  // 3 items, indexes 0 to 2 are valid.
  if (items == nullptr || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
  // Points into the configuration's own list, so the caller must neither free it nor expect a
  // copy.
  return &(*items)[static_cast<size_t>(index)];
}

void RdmApi::SendReviewByItem(const std::string& email, const std::string& account, const RdmItem& item,
                              ReviewSuccessDelegate success, ReviewFailDelegate fail) {
  RdmSdk* sdk = OpenSdk();
  if (sdk == nullptr || !sdk->rdmCallbackManager) return;
  // The email and account go on unchecked by this layer; the callbacks are moved, so they belong
  // to the callback manager from now on.
  sdk->rdmCallbackManager->SendReviewByItem(email, account, item, std::move(success), std::move(fail));
}

void RdmApi::SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                     const std::string& currency, ReviewSuccessDelegate success,
                                     ReviewFailDelegate fail) {
  RdmSdk* sdk = OpenSdk();
  if (sdk == nullptr || !sdk->rdmCallbackManager) return;
  sdk->rdmCallbackManager->SendReviewWithAllAmount(email, account, currency, std::move(success), std::move(fail));
}

}  // namespace RdmNS
