// The shift of the time "/timestamp" reports: off by default, and refused on a public listen
// address unless explicitly allowed.

#include <gtest/gtest.h>

#include "server/common/Config.h"
#include "server/common/ListenAddress.h"
#include "server/redeem/RedeemService.h"

namespace server::redeem {
namespace {

TEST(TimeShiftSetting, AcceptedOnLoopbackRefusedOnPublicAddressesUnlessAllowed) {
  struct Case {
    const char *listen, *shift, *allow;
    bool accepted;
  };
  for (const Case& c :
       {Case{"127.0.0.1:0", "0", "false", true}, Case{"127.0.0.1:0", "86400", "false", true},
        Case{"127.8.9.1:80", "-86400", "false", true}, Case{"[::1]:0", "172800", "false", true},
        Case{"localhost:9000", "60", "false", true}, Case{"0.0.0.0:8087", "0", "false", true},
        Case{"0.0.0.0:8087", "86400", "false", false}, Case{"10.1.2.3:8087", "1", "false", false},
        Case{"[::]:8087", "86400", "false", false}, Case{"0.0.0.0:8087", "86400", "true", true},
        Case{"127.0.0.1:0", "86400", "yes", false}, Case{"127.0.0.1:0", "999999999999", "false", false}}) {
    SCOPED_TRACE(std::string(c.listen) + " shift " + c.shift + " allow " + c.allow);
    Config config(RedeemServiceDefaults());
    config.Set("time-shift-seconds", c.shift);
    config.Set("allow-public-time-shift", c.allow);
    auto listen = ListenAddress::Parse(c.listen);
    ASSERT_TRUE(listen);
    if (c.accepted)
      EXPECT_EQ(TimeShiftFromConfig(config, *listen), std::stoll(c.shift));
    else
      EXPECT_THROW(TimeShiftFromConfig(config, *listen), ConfigError);
  }
  EXPECT_EQ(Config(RedeemServiceDefaults()).Get("time-shift-seconds"), "0");
}

}  // namespace
}  // namespace server::redeem
