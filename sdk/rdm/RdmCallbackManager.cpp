/*
 * Builds the body of a redeem submission, posts it encrypted and turns the answer into one of the
 * caller's two callbacks. SendReviewByItem stores the callbacks and the item in members, and
 * SendReviewSuccess or SendReviewFail reads them when the answer arrives. Cash is deducted only
 * after the service has accepted, so a refused or lost submission leaves the balance as it was.
 * Answers reach the object through `_self`, a shared cell that the destructor clears.
 */
#include "sdk/rdm/RdmCallbackManager.h"

#include "engine/core/LogMask.h"
#include "engine/core/Log.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"
#include "sdk/rdm/RdmSdk.h"
#include "sdk/rdm/RdmStore.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace RdmNS {
namespace {

// A float as the JSON number with its shortest round-trip text (12.5, 0.1 rather than
// 0.10000000149011612, and 10 rather than 10.0): whole values go as integers, others as the
// double nearest to the float's shortest text, which prints back as that same text.
nlohmann::ordered_json WireNumber(float value) {
  // The bound lies below 2^53 (about 9.007e15), so the cast fits int64_t and the integer stays
  // exact for readers that hold numbers as doubles. 10.0f takes this branch and goes out as 10;
  // 12.5f does not.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15f) {
    return static_cast<int64_t>(value);
  }
  const std::string text = FloatToInvariantString(value);
  double number = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), number);  // never the C locale
  return number;
}

}  // namespace

RdmCallbackManager::RdmCallbackManager(RdmSdk& rdmSdk_)
    : rdmSdk(&rdmSdk_), _self(std::make_shared<RdmCallbackManager*>(this)) {}

// An answer may still be on its way. Its handler then finds an expired weak pointer or a null in
// the cell, and ends without touching the dead object.
RdmCallbackManager::~RdmCallbackManager() { *_self = nullptr; }

std::string RdmCallbackManager::RequestBody(const std::string& email, const std::string& account,
                                            const RdmItem& item) const {
  const InitInfo& info = rdmSdk->initInfo;
  // The whole balance of the item's currency, while itemValue below is what this item is worth.
  // Without an achievement manager it is sent as 0.
  const float amount = rdmSdk->achievementManager ? rdmSdk->achievementManager->GetCash(item.currency) : 0.0f;
  nlohmann::ordered_json cashInfo;
  cashInfo["amount"] = WireNumber(amount);
  cashInfo["paypalAccount"] = account;
  cashInfo["email"] = email;
  cashInfo["itemName"] = item.name ? nlohmann::ordered_json(*item.name) : nlohmann::ordered_json(nullptr);
  cashInfo["itemValue"] = WireNumber(item.value);
  cashInfo["itemCurrency"] = item.currency;
  // Created as an object so that an empty store is sent as {} and not as null.
  nlohmann::ordered_json achievement = nlohmann::ordered_json::object();
  for (const auto& [key, value] : RdmStore::GetAll()) achievement[key] = value;
  nlohmann::ordered_json body;
  body["gameId"] = info.gameId;
  body["packageName"] = info.packageName;
  body["system"] = RdmBase::GetSystem();
  body["deviceId"] = info.deviceId;
  body["idfa"] = info.idfa;
  body["cashInfo"] = std::move(cashInfo);
  body["achievement"] = std::move(achievement);
  // Account and e-mail texts come from an input field: the JSON writer escapes them, and
  // invalid UTF-8 is replaced instead of failing the whole submission.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RdmCallbackManager::SendReviewByItem(const std::string& email, const std::string& account, const RdmItem& item,
                                          ReviewSuccessDelegate success, ReviewFailDelegate fail) {
  // Set before the POST starts, because the answer handlers read these members. The item is
  // copied: SendReviewWithAllAmount passes a local that does not live until the answer.
  reviewSuccess = std::move(success);
  reviewFail = std::move(fail);
  reviewItem = item;
  const std::string body = RequestBody(email, account, item);
  // The payout account, e-mail address and device ids are shown masked.
  if (RdmLogSwitch::IsOn()) RdmLogLine(RdmSdk::CASH_URL() + " : " + engine::MaskPersonalJson(body));
  std::weak_ptr<RdmCallbackManager*> self = _self;
  RdmBase::HttpPostJson(
      rdmSdk, RdmSdk::CASH_URL(), body, RdmSdk::AES_SECRET(),
      [self](const NullableText& text) {
        if (auto live = self.lock(); live && *live) (*live)->SendReviewSuccess(text);
      },
      [self](int64_t code, const std::string& errorMsg) {
        if (auto live = self.lock(); live && *live) (*live)->SendReviewFail(code, errorMsg);
      });
}

// The total is read once, here, and deducted as read: with 12.5 at submission and 2 earned while
// waiting, SubCash still gets 12.5.
void RdmCallbackManager::SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                                 const std::string& currency, ReviewSuccessDelegate success,
                                                 ReviewFailDelegate fail) {
  RdmItem item;
  item.currency = currency;
  item.name = "AllAmount";
  item.value = rdmSdk->achievementManager ? rdmSdk->achievementManager->GetCash(currency) : 0.0f;
  SendReviewByItem(email, account, item, std::move(success), std::move(fail));
}

// Runs for an answer that arrived, which is not yet an accepted one. Code -1 marks refusals and
// unreadable answers, apart from the HTTP statuses that SendReviewFail passes on.
void RdmCallbackManager::SendReviewSuccess(const NullableText& text) {
  engine::Log::Info(text.value_or("null"));
  auto failWith = [this](int64_t code, const std::string& message) {
    if (reviewFail) reviewFail(code, message);
  };
  const nlohmann::json answer = nlohmann::json::parse(text.value_or(""), nullptr, false);
  auto isSuccess = answer.is_object() ? answer.find("isSuccess") : answer.end();
  if (!answer.is_object() || isSuccess == answer.end() || !isSuccess->is_boolean()) {
    failWith(-1, "review answer is not readable: expected an object with a boolean \"isSuccess\"");
    return;
  }
  if (isSuccess->get<bool>()) {
    auto data = answer.find("data");
    const nlohmann::json* reviewId = nullptr;
    const nlohmann::json* timestamp = nullptr;
    if (data != answer.end() && data->is_object()) {
      if (auto it = data->find("reviewId"); it != data->end() && it->is_string()) reviewId = &*it;
      if (auto it = data->find("timestamp"); it != data->end() && it->is_number_integer()) timestamp = &*it;
    }
    // Checked before the cast and before any cash moves: a timestamp of 2147483648 is refused
    // instead of wrapping to a negative number, and the balance stays.
    if (reviewId == nullptr || timestamp == nullptr || timestamp->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        timestamp->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
      failWith(-1, "review answer is not readable: expected data.reviewId (string) and data.timestamp (32-bit integer)");
      return;
    }
    const std::string id = reviewId->get<std::string>();
    const int32_t seconds = static_cast<int32_t>(timestamp->get<int64_t>());
    // The deduction and the review id go out with one Save, ahead of the callback, so the callback
    // runs after the state is updated.
    if (reviewItem && rdmSdk->achievementManager) {
      rdmSdk->achievementManager->SubCash(reviewItem->currency, reviewItem->value);
      rdmSdk->achievementManager->SaveReviewID(id);
      rdmSdk->achievementManager->Save();
    }
    if (reviewSuccess) reviewSuccess(id, seconds);
    return;
  }
  auto msg = answer.find("msg");
  const std::string reason = msg != answer.end() && msg->is_string() ? msg->get<std::string>() : std::string();
  RdmLogLine("review is not pass right now. reason:" + reason);
  failWith(-1, "review is not pass right now." + reason);
}

void RdmCallbackManager::SendReviewFail(int64_t code, const std::string& errorMsg) {
  if (reviewFail) reviewFail(code, errorMsg);
}

}  // namespace RdmNS
