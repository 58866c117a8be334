/*
 * Builds a prize order as JSON, posts it through the SDK and turns the answer into an order id or
 * an error text. For fills in the prize half, the caller adds the address, and Send then chains
 * RequestBody, the post and ReadAnswer. No state is kept between calls and nothing is retried
 * here. The code given to the fail callback is 0 without a runner, -1 for an unreadable or
 * refusing answer, and otherwise the one the transport reports.
 */
#include "reward/prize/PrizeOrderClient.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/rdm/InitInfo.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"

namespace reward {
namespace {

// Whole balances go as integers (30, not 30.0); others as the float's value.
nlohmann::ordered_json Balance(float value) {
  // The range is tested before the cast, because casting a float that does not fit int64_t is
  // undefined. 12.5 stays 12.5; NaN and infinity go on as doubles, which the JSON library writes
  // as null.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15f) {
    return static_cast<int64_t>(value);
  }
  return static_cast<double>(value);
}

}  // namespace

PrizeOrder PrizeOrder::For(const PrizeConfig& prize) {
  PrizeOrder order;
  order.prizeId = prize.itemId;
  // The fixed prizeName rather than DisplayName, so the order does not depend on the player's
  // language.
  order.prizeName = prize.prizeName;
  order.currency = prize.currencyName;
  // Read once and kept in the order, so sending the same object again repeats this balance even if
  // the real one has grown.
  order.balance = prize.CurrentValue();
  return order;
}

std::string PrizeOrderClient::Url() {
  return RdmNS::RdmSdk::Settings().baseUrl + kPath;
}

std::string PrizeOrderClient::RequestBody(const PrizeOrder& order, const RdmNS::InitInfo& info) {
  // ordered_json writes keys in the order they are inserted, where plain json would sort them, so
  // moving these assignments changes the bytes sent.
  nlohmann::ordered_json prize;
  prize["prizeId"] = order.prizeId;
  prize["prizeName"] = order.prizeName;
  prize["currency"] = std::string(ui::CurrencyNameText(order.currency));
  prize["balance"] = Balance(order.balance);
  nlohmann::ordered_json address;
  address["name"] = order.name;
  address["phoneNumber"] = order.phoneNumber;
  address["email"] = order.email;
  address["addressLine1"] = order.addressLine1;
  address["addressLine2"] = order.addressLine2;
  address["city"] = order.city;
  nlohmann::ordered_json body;
  body["gameId"] = info.gameId;
  body["packageName"] = info.packageName;
  body["system"] = RdmNS::RdmBase::GetSystem();
  body["deviceId"] = info.deviceId;
  body["idfa"] = info.idfa;
  body["prizeInfo"] = std::move(prize);
  body["address"] = std::move(address);
  // Address texts come from input fields: invalid UTF-8 is replaced rather than failing the order.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> PrizeOrderClient::ReadAnswer(const std::optional<std::string>& plain,
                                                        std::string& error) {
  // With exceptions turned off, missing or broken text gives a discarded value. That is not an
  // object, so it ends in the first error below instead of throwing.
  const nlohmann::json answer = nlohmann::json::parse(plain.value_or(""), nullptr, false);
  // The type is tested before get<bool>, which would throw on a mismatch. An isSuccess of 1
  // therefore counts as unreadable, not as success.
  if (!answer.is_object() || !answer.contains("isSuccess") || !answer["isSuccess"].is_boolean()) {
    error = "prize order answer is not readable: expected an object with a boolean \"isSuccess\"";
    return std::nullopt;
  }
  if (!answer["isSuccess"].get<bool>()) {
    auto msg = answer.find("msg");
    error =
        "prize order refused: " + (msg != answer.end() && msg->is_string() ? msg->get<std::string>() : "");
    return std::nullopt;
  }
  auto data = answer.find("data");
  // Each test makes the next one valid, so their order matters. An empty id counts as no id: a
  // returned id has at least one character.
  if (data == answer.end() || !data->is_object() || !data->contains("orderId") ||
      !(*data)["orderId"].is_string() || (*data)["orderId"].get<std::string>().empty()) {
    error = "prize order answer is not readable: expected data.orderId (text)";
    return std::nullopt;
  }
  return (*data)["orderId"].get<std::string>();
}

void PrizeOrderClient::Send(const PrizeOrder& order, Success success, Fail fail) {
  RdmNS::RdmSdk* sdk = RdmNS::RdmSdk::GetInstance();
  if (sdk == nullptr) {
    if (fail) fail(0, "the reward SDK is not running");
    return;
  }
  Send(sdk, sdk->initInfo, order, std::move(success), std::move(fail));
}

void PrizeOrderClient::Send(engine::Component* runner, const RdmNS::InitInfo& info, const PrizeOrder& order,
                            Success success, Fail fail) {
  if (runner == nullptr) {
    if (fail) fail(0, "the reward SDK is not running");
    return;
  }
  // The callbacks capture this number and not the order, whose reference may be gone by the time
  // they run.
  const int prizeId = order.prizeId;
  // Only the prize id: the address, e-mail, phone number and device id stay out of the log.
  engine::Log::Info("prize order: sending prize " + std::to_string(prizeId));
  RdmNS::RdmBase::HttpPostJson(
      runner, Url(), RequestBody(order, info), RdmNS::RdmSdk::AES_SECRET(),
      [prizeId, success, fail](const RdmNS::NullableText& plain) {
        std::string error;
        std::optional<std::string> orderId = ReadAnswer(plain, error);
        if (!orderId) {
          engine::Log::Warning("prize order: prize " + std::to_string(prizeId) + ": " + error);
          if (fail) fail(-1, error);
          return;
        }
        engine::Log::Info("prize order: prize " + std::to_string(prizeId) + " is order " + *orderId);
        if (success) success(*orderId);
      },
      [prizeId, fail](int64_t code, const std::string& message) {
        engine::Log::Warning("prize order: prize " + std::to_string(prizeId) + " not sent: " + message);
        if (fail) fail(code, message);
      });
}

}  // namespace reward
