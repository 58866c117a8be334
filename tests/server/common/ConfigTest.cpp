#include "server/common/Config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "server/common/HttpServer.h"
#include "server/common/ListenAddress.h"
#include "server/common/TimeFormat.h"

namespace server {
namespace {

std::string WriteTemp(const std::string& text) {
  char tmpl[] = "/tmp/config-test-XXXXXX";
  int fd = mkstemp(tmpl);
  close(fd);
  std::ofstream(tmpl) << text;
  return tmpl;
}

TEST(Config, FlagsBeatEnvironmentWhichBeatsTheFile) {
  std::string file = WriteTemp("# comment\n db = sqlite:file.db \nqueue = 5\nlisten=1.2.3.4:1\n");
  setenv("TESTSVC_QUEUE", "7", 1);
  setenv("TESTSVC_LISTEN", "127.0.0.1:9", 1);
  Config config({{"db", "sqlite:default.db"}, {"queue", "1"}, {"listen", "x"}, {"name", "n"}});
  config.Load("TESTSVC_", {"query", "--config", file, "--listen=127.0.0.1:10", "extra"});
  EXPECT_EQ(config.Get("db"), "sqlite:file.db");
  EXPECT_EQ(config.GetInt("queue"), 7);
  EXPECT_EQ(config.Get("listen"), "127.0.0.1:10");
  EXPECT_EQ(config.Get("name"), "n");
  EXPECT_EQ(config.Positional(), (std::vector<std::string>{"query", "extra"}));
  unsetenv("TESTSVC_QUEUE");
  unsetenv("TESTSVC_LISTEN");
  std::remove(file.c_str());
}

TEST(Config, ErrorsNameWhereAndWhat) {
  std::string file = WriteTemp("db = x\nnot a setting line\n");
  Config config({{"db", ""}, {"queue", "1"}});
  try {
    config.LoadFile(file);
    FAIL() << "expected an error";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()), file + ":2: expected 'key = value'");
  }
  try {
    config.LoadFlags({"--dbb", "x"});
    FAIL() << "expected an error";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()), "flag --dbb: unknown setting 'dbb' (expected one of: db, queue)");
  }
  EXPECT_THROW(config.LoadFlags({"--db"}), ConfigError);
  config.LoadFlags({"--queue", "ten"});
  EXPECT_THROW(config.GetInt("queue"), ConfigError);
  EXPECT_THROW(config.LoadFile("/nonexistent/file.conf"), ConfigError);
  std::remove(file.c_str());
}

TEST(Config, ServerOptionsComeFromSettings) {
  Config config(Config::ServerDefaults());
  config.LoadFlags({"--listen", "[::1]:8080", "--max-body-bytes", "99", "--threads", "3"});
  HttpServerOptions o = HttpServerOptions::FromConfig(config);
  EXPECT_EQ(o.listen.host, "::1");
  EXPECT_EQ(o.listen.port, 8080);
  EXPECT_EQ(o.maxBodyBytes, 99u);
  EXPECT_EQ(o.threads, 3u);
  EXPECT_EQ(o.ioThreads, 0u) << "one per core unless set";
  config.LoadFlags({"--io-threads", "4"});
  EXPECT_EQ(HttpServerOptions::FromConfig(config).ioThreads, 4u);
  config.LoadFlags({"--io-threads", "-1"});
  EXPECT_THROW(HttpServerOptions::FromConfig(config), ConfigError);
  config.LoadFlags({"--io-threads", "0", "--threads", "0"});
  EXPECT_THROW(HttpServerOptions::FromConfig(config), ConfigError);
}

TEST(Config, HelpListsEveryKeyWithItsEnvironmentNameAndDefault) {
  EXPECT_TRUE(Config::WantsHelp({"--db", "x", "--help"}));
  EXPECT_TRUE(Config::WantsHelp({"-h"}));
  EXPECT_FALSE(Config::WantsHelp({"--db", "--help-me"}));
  Config config({{"max-body-bytes", "65536"}, {"db", ""}});
  const std::string usage = config.Usage("svc", "SVC_");
  EXPECT_NE(usage.find("usage: svc"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--max-body-bytes (SVC_MAX_BODY_BYTES), default: 65536"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--db (SVC_DB), default: (none)"), std::string::npos) << usage;
}

TEST(ListenAddress, ParsesHostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080}, {"localhost:0", true, "localhost", 0},
      {"[::1]:9", true, "::1", 9},                  {"127.0.0.1", false, "", 0},
      {"127.0.0.1:", false, "", 0},                 {":80", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},            {"127.0.0.1:8x", false, "", 0},
      {"::1:80", false, "", 0},                     {"[::1]80", false, "", 0},
  };
  for (const Case& c : cases) {
    auto parsed = ListenAddress::Parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->host, c.host) << c.text;
    EXPECT_EQ(parsed->port, c.port) << c.text;
  }
  EXPECT_EQ(ListenAddress::Parse("[::1]:9")->ToString(), "[::1]:9");
}

TEST(TimeFormat, ParsesUnixSecondsAndIsoUtc) {
  struct Case {
    const char* text;
    std::optional<int64_t> micros;
  } cases[] = {
      {"0", 0},
      {"1797985862", 1797985862LL * 1000000},
      {"1797985862.5", 1797985862LL * 1000000 + 500000},
      {"2026-12-23", 1797984000LL * 1000000},
      {"2026-12-23T00:31:02Z", 1797985862LL * 1000000},
      {"2026-12-23T00:31:02.25+00:00", 1797985862LL * 1000000 + 250000},
      {"2026-12-23T00:31", 1797985860LL * 1000000},
      {"2000-02-29T12:00:00", 951825600LL * 1000000},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-12-23T00:31:02+02:00", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTimeToMicros(c.text), c.micros) << c.text;
  EXPECT_EQ(FormatIsoUtc(1797985862LL * 1000000 + 123456), "2026-12-23T00:31:02.123456Z");
  EXPECT_EQ(ParseTimeToMicros(FormatIsoUtc(951825600LL * 1000000 + 7)), 951825600LL * 1000000 + 7);
}

}  // namespace
}  // namespace server
