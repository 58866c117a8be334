#pragma once
// Static helpers of the reward-rules SDK, also used by the game: HTTP GET and the encrypted
// POST (as routines on a component), the wire cipher, MD5, time conversion, the SDK log, data
// files, and small checks and formats. Numbers are always read and written in the invariant
// format (a point as the decimal separator), never through the process locale.

#include "sdk/rdm/RdmConfig.h"
#include "sdk/rdm/RdmTime.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace RdmNS {

// `result` is the answer's text; for the encrypted POST the decrypted text, or no value when the
// answer did not decrypt.
using SuccessDelegate = std::function<void(const NullableText& result)>;
// `code` is the HTTP status (0 when no answer arrived).
using FailDelegate = std::function<void(int64_t code, const std::string& errorMsg)>;

class RdmBase {
 public:
  static constexpr int kGetTimeoutSeconds = 5;
  static constexpr int kPostTimeoutSeconds = 15;

  // Both run as a routine on `runner`: they end without calling anything when the runner's
  // object is destroyed or deactivated first. Nothing happens for a null or inactive runner.
  static void HttpGET(engine::Component* runner, const std::string& url, SuccessDelegate success, FailDelegate fail);
  // Encrypts `jsonBody` with `aesSecret`, POSTs the Base64 text as "text/plain" and decrypts the
  // answer.
  static void HttpPostJson(engine::Component* runner, const std::string& url, const std::string& jsonBody,
                           const std::string& aesSecret, SuccessDelegate success, FailDelegate fail);

  static void Log(std::string_view s);
  static void LogException(std::string_view s, std::string_view e);
  static void LogException(std::string_view s, const std::exception& e);

  // In the persistent data folder (engine::DataFolder::Shared()); atomic replace.
  static void SaveFile(std::string_view filename, std::string_view data);
  // No value when the file does not exist or cannot be read.
  static std::optional<std::string> LoadFile(std::string_view filename);

  static int64_t ToTimestamp(RdmTimePoint time);
  static RdmTimePoint FromTimestamp(int64_t seconds);

  // No value on failure, logged to the engine log whatever the debug switch says (the key
  // never appears in the log).
  static std::optional<std::string> AesEncryptorBase64(std::string_view text, std::string_view key);
  static std::optional<std::string> AesDecryptorBase64(std::string_view text, std::string_view key);

  static std::optional<float> ParseFloat(std::string_view text);
  static std::string FloatToStirng(float f);
  static std::string GetSystem() { return "android"; }
  // Whole-text match of the account / e-mail pattern shared with the redeem service.
  static bool CheckEmail(std::string_view email);
  // "lessThan" <=, "moreThan" >=, "less" <, "more" >, "equal" ==; any other word: false.
  static bool JudgeOp(double ori, std::string_view op, double value);
  static std::string MD5(std::string_view text);
  // 1234 -> "12.34", 5 -> "0.05".
  static std::string CentToString(int64_t cent);
  static std::string GetTimeZone();
};

}  // namespace RdmNS
