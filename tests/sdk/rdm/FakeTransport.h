#pragma once
// A transport that answers the SDK's requests from the test: each request is recorded with the
// scaled time it was sent at, and is answered by the responder (or left pending when it
// returns no value, to be answered later with Answer()).

#include "engine/core/Engine.h"
#include "sdk/rdm/RdmTransport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RdmNS::test {

struct SentRequest {
  std::string method;
  std::string url;
  std::string body;
  std::string contentType;
  std::chrono::milliseconds timeout{0};
  double sentAt = 0.0;
  std::shared_ptr<RdmExchange> exchange;
  bool cancelled = false;
};

inline engine::HttpResult Answer200(std::string body) {
  engine::HttpResult result;
  result.status = 200;
  result.body = std::move(body);
  return result;
}

inline engine::HttpResult Refused() {
  engine::HttpResult result;
  result.error = engine::HttpError::ConnectionRefused;
  result.errorText = "Couldn't connect to server";
  return result;
}

class FakeTransport : public RdmTransport {
 public:
  using Responder = std::function<std::optional<engine::HttpResult>(const SentRequest&)>;

  explicit FakeTransport(engine::Engine& engine) : _engine(engine) {}
  ~FakeTransport() override { *_alive = false; }

  Responder responder = [](const SentRequest&) { return std::optional<engine::HttpResult>(Refused()); };
  std::vector<SentRequest> sent;

  std::shared_ptr<RdmExchange> Get(const std::string& url, std::chrono::milliseconds timeout) override {
    return Record({"GET", url, "", "", timeout});
  }
  std::shared_ptr<RdmExchange> Post(const std::string& url, std::string body, const std::string& contentType,
                                    std::chrono::milliseconds timeout) override {
    return Record({"POST", url, std::move(body), contentType, timeout});
  }

  void Answer(size_t index, engine::HttpResult result) {
    sent.at(index).exchange->result = std::move(result);
    sent.at(index).exchange->done = true;
  }

  std::vector<const SentRequest*> To(const std::string& suffix) const {
    std::vector<const SentRequest*> matching;
    for (const auto& request : sent) {
      if (request.url.size() >= suffix.size() && request.url.compare(request.url.size() - suffix.size(), suffix.size(), suffix) == 0) {
        matching.push_back(&request);
      }
    }
    return matching;
  }

 private:
  std::shared_ptr<RdmExchange> Record(SentRequest request) {
    request.sentAt = _engine.GetTime().ScaledTime();
    request.exchange = std::make_shared<RdmExchange>();
    const size_t index = sent.size();
    // Routines may outlive this fake (the engine goes last), so cancel checks it is still there.
    request.exchange->cancel = [this, index, alive = _alive] {
      if (*alive) sent[index].cancelled = true;
    };
    sent.push_back(request);
    if (std::optional<engine::HttpResult> result = responder(sent.back())) Answer(index, std::move(*result));
    return sent[index].exchange;
  }

  engine::Engine& _engine;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace RdmNS::test
