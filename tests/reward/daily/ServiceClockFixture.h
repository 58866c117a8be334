#pragma once
// The task fixture with a fake redeem service that serves the default configuration and a clock:
// "/timestamp" answers `timeBody`, or is refused while there is none. The sign-in weeks' tests
// set the service's day with ServeDate.

#include <ctime>
#include <optional>
#include <string>

#include "engine/crypto/WireCipher.h"
#include "tests/reward/tasks/TaskTestSupport.h"

namespace reward::test {

class ServiceClockFixture : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    const std::string config = engine::crypto::EncryptToBase64(DefaultConfig().dump(), kKey).bytes;
    transport->responder = [this,
                            config](const RdmNS::test::SentRequest& r) -> std::optional<engine::HttpResult> {
      if (r.url.ends_with("/mulitConfigV2")) return RdmNS::test::Answer200(config);
      if (r.url.ends_with("/timestamp")) {
        if (!timeBody) return RdmNS::test::Refused();
        return RdmNS::test::Answer200(*timeBody);
      }
      return RdmNS::test::Refused();
    };
  }

  // The service's clock at 10:00 UTC of that date (the fixture's zone is UTC).
  void ServeDate(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 10;
    timeBody = "{\"timestamp\":" + std::to_string(static_cast<int64_t>(timegm(&tm)) * 1000) + "}";
  }

  std::optional<std::string> timeBody;
};

}  // namespace reward::test
