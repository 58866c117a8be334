#pragma once
// Carries redeem submissions to the service. One submission is pending at a time: a second one
// started before the first answer replaces the callbacks and the item, and the first answer is
// then delivered to the second caller.

#include "sdk/rdm/RdmConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RdmNS {

class RdmSdk;

using ReviewSuccessDelegate = std::function<void(const std::string& result, int32_t timestamp)>;
using ReviewFailDelegate = std::function<void(int64_t code, const std::string& errorMsg)>;

class RdmCallbackManager {
 public:
  explicit RdmCallbackManager(RdmSdk& rdmSdk_);
  ~RdmCallbackManager();
  RdmCallbackManager(const RdmCallbackManager&) = delete;
  RdmCallbackManager& operator=(const RdmCallbackManager&) = delete;

  void SendReviewByItem(const std::string& email, const std::string& account, const RdmItem& item,
                        ReviewSuccessDelegate success, ReviewFailDelegate fail);
  // For an item "AllAmount" worth the whole cash total of `currency`.
  void SendReviewWithAllAmount(const std::string& email, const std::string& account, const std::string& currency,
                               ReviewSuccessDelegate success, ReviewFailDelegate fail);

  // The submission body for `item`, keys in the order the service expects.
  std::string RequestBody(const std::string& email, const std::string& account, const RdmItem& item) const;

  void SendReviewSuccess(const NullableText& text);
  void SendReviewFail(int64_t code, const std::string& errorMsg);

  RdmSdk* rdmSdk;
  ReviewSuccessDelegate reviewSuccess;
  ReviewFailDelegate reviewFail;
  std::optional<RdmItem> reviewItem;

 private:
  std::shared_ptr<RdmCallbackManager*> _self;
};

}  // namespace RdmNS
