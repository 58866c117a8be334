#pragma once
// Sends a prize order to the redeem service ("/prizeOrderV2") through the reward-rules SDK's
// HTTP path (the wire cipher, the SDK's transport and timeouts) and reports the service's order
// id, or why there is none.
//
//   PrizeOrder order = PrizeOrder::For(prize, address...);
//   PrizeOrderClient::Send(order, [](const std::string& orderId) { ... }, [](int64_t, const std::string&) {
//   ... });
//
// The address is personal data: it is never written to the log, not even with the SDK's debug
// switch on. A resend of the same order produces the same bytes, so the service records it once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "reward/prize/PrizeConfig.h"

namespace engine {
class Component;
}
namespace RdmNS {
struct InitInfo;
}

namespace reward {

struct PrizeOrder {
  int prizeId = 0;
  std::string prizeName;
  ui::CurrencyName currency = ui::CurrencyName::iPhone12;
  float balance = 0;  // the true balance that reached the prize
  std::string name, phoneNumber, email, addressLine1, addressLine2, city;

  // The prize's id, name, currency and current balance; the address is the caller's to fill.
  static PrizeOrder For(const PrizeConfig& prize);
};

class PrizeOrderClient {
 public:
  static constexpr const char* kPath = "/prizeOrderV2";
  using Success = std::function<void(const std::string& orderId)>;
  using Fail = std::function<void(int64_t code, const std::string& message)>;

  // The service's base address of the SDK settings followed by kPath.
  static std::string Url();
  // The request body, keys in the order the service documents.
  static std::string RequestBody(const PrizeOrder& order, const RdmNS::InitInfo& info);
  // The order id of an answer, or nothing with `error` saying what was wrong with it.
  static std::optional<std::string> ReadAnswer(const std::optional<std::string>& plain, std::string& error);

  // Runs on the SDK object (the request ends with it); without one, `fail` runs at once.
  // Exactly one of the callbacks runs, on the main thread.
  static void Send(const PrizeOrder& order, Success success, Fail fail);
  static void Send(engine::Component* runner, const RdmNS::InitInfo& info, const PrizeOrder& order,
                   Success success, Fail fail);
};

}  // namespace reward
