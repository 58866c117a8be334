// The SDK against a small redeem endpoint on 127.0.0.1, through the engine's real HTTP client:
// the encrypted configuration request, the plain time request and an encrypted submission.

#include "sdk/rdm/RdmApi.h"

#include "engine/core/TestDriver.h"
#include "engine/crypto/WireCipher.h"
#include "engine/files/DataFolder.h"
#include "sdk/rdm/RdmStore.h"
#include "RdmTestSupport.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>

namespace RdmNS {
namespace {

// Used on both sides: the endpoint decrypts and encrypts with it, and the test hands it to the SDK
// through the environment. Its sixteen characters match an AES key length.
constexpr const char* kKey = "L00pbackTestKey1";

// One request as the endpoint received it. The body is stored after decryption and stays empty for
// the time request, which carries none that is read.
struct Seen {
  std::string method;
  std::string path;
  std::string contentType;
  std::string plainBody;
};

// Runs on a thread of libmicrohttpd, while the test reads its results from its own thread; the
// mutex guards the list of requests that both touch.
class RedeemEndpoint {
 public:
  RedeemEndpoint() {
    // The zeroed address leaves the port at 0, which lets the system choose a free one, and
    // binding to loopback keeps the server off other interfaces.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    _daemon = MHD_start_daemon(MHD_USE_AUTO_INTERNAL_THREAD, 0, nullptr, nullptr, &Handle, this, MHD_OPTION_SOCK_ADDR,
                               reinterpret_cast<sockaddr*>(&address), MHD_OPTION_NOTIFY_COMPLETED, &Completed, nullptr,
                               MHD_OPTION_END);
    // Reads back the port that was chosen. It stays 0 if the daemon did not start, which the test
    // checks first.
    if (_daemon) port = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
  }
  ~RedeemEndpoint() {
    // Stopping here, before the members are destroyed, ends the handler calls that still use the
    // mutex and the list.
    if (_daemon) MHD_stop_daemon(_daemon);
  }

  uint16_t port = 0;
  // Both answers are read on the server thread without the lock, so they must be set before the
  // first request is sent.
  std::string configAnswer;
  std::string submitAnswer;

  std::vector<Seen> SeenRequests() {
    // Returns a copy, so the caller can walk it without holding the lock.
    std::lock_guard lock(_mutex);
    return _seen;
  }

 private:
  static MHD_Result Handle(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                           const char* upload, size_t* uploadSize, void** state) {
    // The library calls this function several times per request. The first call brings only the
    // headers, so it just attaches a buffer for the body.
    if (*state == nullptr) {
      *state = new std::string;
      return MHD_YES;
    }
    auto* body = static_cast<std::string*>(*state);
    // Body data may come in pieces. Setting the size to zero reports the piece as consumed; the
    // answer is built in the later call that arrives with no data left.
    if (*uploadSize > 0) {
      body->append(upload, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    auto* endpoint = static_cast<RedeemEndpoint*>(self);
    const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Type");
    Seen seen{method, url, type ? type : "", ""};
    std::string answer;
    unsigned status = 200;
    if (seen.path == "/timestamp") {
      answer = "{\"timestamp\": 1797940800123}";
    } else {
      // Every other path is expected to carry an encrypted body. One that cannot be decrypted gets
      // status 400 but is still recorded below.
      auto plain = engine::crypto::DecryptFromBase64(*body, kKey);
      seen.plainBody = plain.bytes;
      if (!plain.Ok()) {
        status = 400;
        answer = "bad request";
      } else {
        answer = engine::crypto::EncryptToBase64(seen.path == "/mulitConfigV2" ? endpoint->configAnswer : endpoint->submitAnswer, kKey).bytes;
      }
    }
    {
      std::lock_guard lock(endpoint->_mutex);
      endpoint->_seen.push_back(seen);
    }
    // The answer is a local string that is gone when this function returns, so the library has to
    // copy it.
    MHD_Response* response = MHD_create_response_from_buffer(answer.size(), answer.data(), MHD_RESPMEM_MUST_COPY);
    const MHD_Result result = MHD_queue_response(connection, status, response);
    // Gives up only this function's reference; the queued response lives until it has been sent.
    MHD_destroy_response(response);
    return result;
  }
  // Frees the body buffer once the request has ended, including when it was broken off early.
  static void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<std::string*>(*state);
    *state = nullptr;
  }

  MHD_Daemon* _daemon = nullptr;
  std::mutex _mutex;
  std::vector<Seen> _seen;
};

class RdmLoopbackTest : public test::RdmStoreFixture {
 protected:
  // Real sockets need real time: step frames with a short pause, bounded to a few seconds.
  template <class F>
  bool StepUntil(F&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      driver.StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the very last frame still counts. The predicate runs
    // many times and should have no side effects.
    return done();
  }
  engine::TestDriver driver;
};

TEST_F(RdmLoopbackTest, OpensSubmitsAndCountsTheDay) {
  RedeemEndpoint endpoint;
  ASSERT_NE(endpoint.port, 0);
  // The rule uses rate 100 and a step from 2 to 2, so neither chance nor a random amount can
  // change the outcome.
  endpoint.configAnswer = R"({"isSuccess": true, "data": {"mulit_currency": [{"currency": "PayPal", "is_float": "1",
    "item_configs": [{"item_name": "Card1", "value": "1", "item_conditions": []}],
    "pop_rules": [{"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "PassPP"}],
    "cash_rule": {"name": "rand_cost_total", "params": [{"param": "0,2,2"}]}}]}})";
  endpoint.submitAnswer = R"({"isSuccess": true, "data": {"reviewId": "lb-1", "timestamp": 1797940800}})";

  auto folder = engine::DataFolder::Open(Dir() / "data");
  ASSERT_TRUE(folder);
  // The shared pointer refers to a local object, so it is cleared at the end of the test before
  // the folder goes away.
  engine::DataFolder::SetShared(&folder.value());
  setenv(RdmSettings::kBaseUrlVariable, ("http://127.0.0.1:" + std::to_string(endpoint.port)).c_str(), 1);
  setenv(RdmSettings::kAesKeyVariable, kKey, 1);
  // Makes the SDK read the two variables just set, before the component that uses them is created.
  RdmSdk::ReloadSettings();

  driver.engine.CreateGameObject("RdmSdk")->AddComponent<RdmSdk>();
  int opened = 0;
  RdmApi::Init(InitInfo("g", "i", "1", "d", "p", "organic"), [&](const auto&) { ++opened; }, nullptr);
  ASSERT_TRUE(StepUntil([] { return RdmApi::GetRdmStatus() != RdmStatus::INITING; }));
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
  EXPECT_EQ(opened, 1);
  // The active day is waited for separately, since it can arrive some frames after the status has
  // changed.
  ASSERT_TRUE(StepUntil([] { return RdmApi::GetDayActive() == 1; }));

  CanShowResult result = RdmApi::ShowCollectWithEvent("PayPal", "PassPP");
  ASSERT_TRUE(result.canShow);
  RdmApi::CollectCash(result);
  std::string reviewId;
  RdmApi::SendReviewWithAllAmount("p@example.com", "p@example.com", "PayPal",
                                  [&](const std::string& id, int32_t) { reviewId = id; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !reviewId.empty(); }));
  EXPECT_EQ(reviewId, "lb-1");
  // The submission covers the whole amount, so the 2 collected before is gone once it is accepted.
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 0.0f);

  const auto seen = endpoint.SeenRequests();
  // One configuration request, one time request and one submission; a repeated or extra call would
  // fail here.
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& request : seen) {
    if (request.path == "/timestamp") {
      EXPECT_EQ(request.method, "GET");
      continue;
    }
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "text/plain");
    EXPECT_TRUE(nlohmann::json::accept(request.plainBody)) << request.plainBody;
  }

  // The variables belong to the whole process, so they are removed and the settings read again for
  // the tests that follow.
  unsetenv(RdmSettings::kBaseUrlVariable);
  unsetenv(RdmSettings::kAesKeyVariable);
  RdmSdk::ReloadSettings();
  engine::DataFolder::SetShared(nullptr);
}

}  // namespace
}  // namespace RdmNS
