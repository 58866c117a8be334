/*
 * Gives the SDK its web requests, text encryption, small files and value helpers. A request is
 * handed to RdmTransport at once, and a routine on the runner component waits for the shared
 * exchange to be done before calling one of the two callbacks. Posts are encrypted before sending
 * and their replies decrypted with the same key, while GET replies are passed on as received. File
 * and encryption failures are logged and come back, where there is a result, as an empty optional.
 */
#include "sdk/rdm/RdmBase.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/WireCipher.h"
#include "engine/files/DataFolder.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"
#include "sdk/rdm/RdmTransport.h"

#include <cstdlib>

namespace RdmNS {
namespace {

// Drops the request if the routine waiting on it dies first (owner destroyed or deactivated).
struct ExchangeGuard {
  std::shared_ptr<RdmExchange> exchange;
  ~ExchangeGuard() {
    // After a normal finish done is already set, so leaving the routine cancels nothing; cancel
    // itself may be unset.
    if (exchange && !exchange->done && exchange->cancel) exchange->cancel();
  }
};

// Resumes once the transport has filled the exchange. Kept as a named local in the routines:
// a temporary inside the co_await expression holding a shared_ptr is destroyed twice by GCC 12.
struct ExchangeWait {
  std::shared_ptr<RdmExchange> exchange;
  // Holding the shared pointer keeps the exchange alive between polls.
  bool Poll(const engine::Time&) const { return exchange->done; }
};

// A transport error gives its own text, or the error's name if that is empty. Otherwise the server
// did answer and the status is the reason, for example "HTTP/1.1 404".
std::string ErrorText(const engine::HttpResult& result) {
  if (result.error != engine::HttpError::None) {
    return result.errorText.empty() ? std::string(engine::HttpErrorName(result.error)) : result.errorText;
  }
  return "HTTP/1.1 " + std::to_string(result.status);
}

// The parameters are taken by value so that they live in the routine's own frame: the caller has
// long returned when the answer arrives, and references would dangle.
engine::Routine GetRoutine(std::shared_ptr<RdmExchange> exchange, SuccessDelegate success, FailDelegate fail) {
  ExchangeGuard guard{exchange};
  ExchangeWait wait{exchange};
  // If the runner dies during this wait, the frame is destroyed, the guard cancels the request and
  // neither callback is called.
  co_await wait;
  const engine::HttpResult& result = exchange->result;
  if (!result.ok()) {
    // The time request's failure is written whatever the debug switch says.
    engine::Log::Info("rdm: http request failed");
    engine::Log::Info("rdm:" + ErrorText(result));
    if (fail) fail(result.status, ErrorText(result));
    co_return;
  }
  if (success) success(result.body);
}

// Follows the same path as GetRoutine, but carries its own copy of the key to decrypt the reply.
engine::Routine PostRoutine(std::shared_ptr<RdmExchange> exchange, std::string aesSecret, SuccessDelegate success,
                            FailDelegate fail) {
  ExchangeGuard guard{exchange};
  ExchangeWait wait{exchange};
  co_await wait;
  const engine::HttpResult& result = exchange->result;
  if (!result.ok()) {
    RdmLogLine("rdm: http request failed");
    RdmLogLine("rdm:" + ErrorText(result));
    if (fail) fail(result.status, ErrorText(result));
    co_return;
  }
  // A reply that cannot be decrypted still goes to success, as an empty optional, so that callback
  // must check for a value before using the text.
  NullableText plain = RdmBase::AesDecryptorBase64(result.body, aesSecret);
  if (success) success(plain);
}

// The runner supplies both the engine for the transport and the life span of the routine, so
// nothing can start without it. A dropped request calls neither callback.
bool CanRun(engine::Component* runner) {
  if (runner == nullptr) {
    engine::Log::Warning("rdm:request without a runner component is dropped");
    return false;
  }
  return true;
}

}  // namespace

void RdmBase::HttpGET(engine::Component* runner, const std::string& url, SuccessDelegate success, FailDelegate fail) {
  if (!CanRun(runner)) return;
  auto exchange = RdmTransport::For(runner->GetEngine()).Get(url, std::chrono::seconds(kGetTimeoutSeconds));
  runner->StartCoroutine(GetRoutine(std::move(exchange), std::move(success), std::move(fail)));
}

void RdmBase::HttpPostJson(engine::Component* runner, const std::string& url, const std::string& jsonBody,
                           const std::string& aesSecret, SuccessDelegate success, FailDelegate fail) {
  if (!CanRun(runner)) return;
  // Encryption comes before any network work. If it fails, fail runs at once, inside this call and
  // with code 0, whereas later failures arrive through the routine.
  std::optional<std::string> body = AesEncryptorBase64(jsonBody, aesSecret);
  if (!body) {
    // Nothing can be sent without a usable key; report it like a request that failed.
    if (fail) fail(0, "aes encryptor error");
    return;
  }
  auto exchange = RdmTransport::For(runner->GetEngine())
                      .Post(url, std::move(*body), "text/plain", std::chrono::seconds(kPostTimeoutSeconds));
  // The key is copied and not moved, because it belongs to the caller and the routine needs it
  // until the reply is decrypted.
  runner->StartCoroutine(PostRoutine(std::move(exchange), aesSecret, std::move(success), std::move(fail)));
}

void RdmBase::Log(std::string_view s) { RdmLogLine(s); }

void RdmBase::LogException(std::string_view s, std::string_view e) { RdmLogError(s, e); }

void RdmBase::LogException(std::string_view s, const std::exception& e) { RdmLogError(s, e.what()); }

// Returns nothing, so a caller learns of a failed write only from the log.
void RdmBase::SaveFile(std::string_view filename, std::string_view data) {
  const engine::DataFolder* folder = engine::DataFolder::Shared();
  if (folder == nullptr) {
    LogException("save file to " + std::string(filename) + "catch exception", "no persistent data folder is set");
    return;
  }
  engine::FileStatus status = folder->WriteText(filename, data);
  if (!status) LogException("save file to " + std::string(filename) + "catch exception", status.error());
}

std::optional<std::string> RdmBase::LoadFile(std::string_view filename) {
  const engine::DataFolder* folder = engine::DataFolder::Shared();
  if (folder == nullptr) {
    LogException("read file with " + std::string(filename) + "catch exception", "no persistent data folder is set");
    return std::nullopt;
  }
  // A file that does not exist yet is an ordinary case and gives no value without a log entry; an
  // unset folder or a failed read is logged.
  if (!folder->Exists(filename)) return std::nullopt;
  engine::FileResult<std::string> text = folder->ReadText(filename);
  if (!text) {
    LogException("read file with " + std::string(filename) + "catch exception", text.error());
    return std::nullopt;
  }
  return std::move(text).value();
}

int64_t RdmBase::ToTimestamp(RdmTimePoint time) { return ToTimestampSeconds(time); }

RdmTimePoint RdmBase::FromTimestamp(int64_t seconds) { return FromTimestampSeconds(seconds); }

// No value means failure, which differs from a successful but empty text; HttpPostJson relies on
// this to stop before sending.
std::optional<std::string> RdmBase::AesEncryptorBase64(std::string_view text, std::string_view key) {
  engine::crypto::CryptoResult result = engine::crypto::EncryptToBase64(text, key);
  if (!result.Ok()) {
    engine::Log::Error("aes encryptor error");
    engine::Log::Error(std::string(engine::crypto::CryptoErrorText(result.error)));
    return std::nullopt;
  }
  return std::move(result.bytes);
}

std::optional<std::string> RdmBase::AesDecryptorBase64(std::string_view text, std::string_view key) {
  engine::crypto::CryptoResult result = engine::crypto::DecryptFromBase64(text, key);
  if (!result.Ok()) {
    engine::Log::Error("aes decryptor error");
    engine::Log::Error(std::string(engine::crypto::CryptoErrorText(result.error)));
    return std::nullopt;
  }
  return std::move(result.bytes);
}

std::optional<float> RdmBase::ParseFloat(std::string_view text) { return ParseInvariantFloat(text); }

std::string RdmBase::FloatToStirng(float f) { return FloatToInvariantString(f); }

// "lessThan" and "moreThan" include equality, while "less" and "more" do not: for 5 against 5 the
// first two and "equal" hold, the other two fail. An unknown operator counts as not met.
bool RdmBase::JudgeOp(double ori, std::string_view op, double value) {
  if (op == "lessThan") return ori <= value;
  if (op == "moreThan") return ori >= value;
  if (op == "less") return ori < value;
  if (op == "more") return ori > value;
  // Compares exactly, so a float 0.1 widened to double does not equal the double 0.1.
  if (op == "equal") return ori == value;
  return false;
}

std::string RdmBase::MD5(std::string_view text) { return engine::crypto::Md5Hex(text); }

std::string RdmBase::CentToString(int64_t cent) {
  const int64_t remainder = std::llabs(cent % 100);
  std::string text = std::to_string(cent / 100) + ".";
  // Pads the cents to two digits: 1205 splits into 12 and 5 and gives "12.05", where the bare
  // number would read "12.5".
  if (remainder < 10) text += "0";
  return text + std::to_string(remainder);
}

std::string RdmBase::GetTimeZone() { return TimeZoneText(); }

}  // namespace RdmNS
