#include <filesystem>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "server/logs/LogService.h"
#include "server/redeem/RedeemService.h"
#include "tests/server/redeem/RawSocket.h"
#include "tests/server/services/ServiceTarget.h"
#include "tests/server/support/ServiceProcess.h"
#include "tests/server/support/Subprocess.h"

namespace server::test {
namespace {

using server::redeem::test::TempDir;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ServiceFaults : public ::testing::TestWithParam<ServiceTarget> {
 protected:
  const ServiceTarget& Target() const { return GetParam(); }
  std::unique_ptr<ServiceProcess> Start(const std::string& db, std::vector<std::string> extra = {}) {
    auto args = Target().Args(db);
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServiceProcess>(Target().Executable(), args);
  }
  TempDir dir;
  HttpClient client;
};

TEST_P(ServiceFaults, AmbiguousFramingIsRefusedOnceAndNothingIsSmuggled) {
  auto service = Start("sqlite:" + (dir / "service.db"));
  const int port = server::redeem::test::PortOf(service->Url());
  const std::string path = Target().kind == ServiceTarget::Logs ? "/logstores/sdklog/track" : "/submitV2";
  const std::string smuggled = "GET /livez HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const std::string& request :
       {"POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 40\r\n\r\n{}" +
            smuggled,
        "POST " + path + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" +
            smuggled,
        "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: +3\r\n\r\n{} " + smuggled}) {
    server::redeem::test::RawSocket socket(port);
    ASSERT_TRUE(socket.Send(request));
    std::string answer;
    EXPECT_TRUE(socket.PeerClosed(3000, &answer));
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    EXPECT_EQ(Count(answer, "HTTP/1.1 "), 1u) << answer;
  }
  EXPECT_EQ(service->Stop(), 0);
  EXPECT_EQ(Target().Rows("sqlite:" + (dir / "service.db")), 0);
}

TEST_P(ServiceFaults, ADatabaseFileRemovedUnderTheServiceIsNeverAcknowledged) {
  const std::string path = dir / "service.db", db = "sqlite:" + path;
  auto service = Start(db);
  ASSERT_EQ(Target().Write(client, service->Url(), 1), 200);
  // The operator's copy of the file, then the file goes (a cleanup script, a wrong rm).
  ASSERT_EQ(link(path.c_str(), (path + ".saved").c_str()), 0);
  ASSERT_EQ(unlink(path.c_str()), 0);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(Target().Write(client, service->Url(), n), 503) << "write " << n;
  EXPECT_EQ(client.Get(service->Url() + "/readyz").status, 503);
  EXPECT_EQ(client.Get(service->Url() + "/readyz").status, 503);
  EXPECT_EQ(Count(service->Stderr(), "database file removed or replaced"), 1u) << service->Stderr();

  // Put back, the service is ready again without a restart and keeps what it acknowledges.
  ASSERT_EQ(rename((path + ".saved").c_str(), path.c_str()), 0);
  EXPECT_EQ(client.Get(service->Url() + "/readyz").status, 200);
  EXPECT_EQ(Target().Write(client, service->Url(), 5), 200);

  // Restored from a copy (another file at the path): the service opens that one.
  Database::Open(db, Database::OpenMode::MustExist)->ExecuteScript("VACUUM INTO '" + path + ".copy'");
  ASSERT_EQ(rename((path + ".copy").c_str(), path.c_str()), 0);
  EXPECT_EQ(Target().Write(client, service->Url(), 6), 200);
  EXPECT_EQ(client.Get(service->Url() + "/readyz").status, 200);
  EXPECT_EQ(service->Stop(), 0);
  EXPECT_EQ(Target().Rows(db), 3) << "writes 1, 5 and 6, nothing of those answered 503";
}

TEST_P(ServiceFaults, ADatabaseItCannotWriteIsAStartUpError) {
  // Run as an unprivileged user: root writes whatever the modes say.
  const std::string writable = dir / "open", closed = dir / "closed";
  std::filesystem::create_directories(writable);
  std::filesystem::create_directories(closed);
  chmod(dir.Path().c_str(), 0755);
  chmod(writable.c_str(), 0777);
  chmod(closed.c_str(), 0755);
  // A file the user may read but not write, in a folder it may write.
  const std::string readOnlyFile = writable + "/readonly.db";
  Database::Open("sqlite:" + readOnlyFile)->ExecuteScript("CREATE TABLE t (x INTEGER)");
  chmod(readOnlyFile.c_str(), 0644);
  // A file the user owns, in a folder where the write-ahead log cannot be created.
  const std::string ownedInClosed = closed + "/owned.db";
  Database::Open("sqlite:" + ownedInClosed)->ExecuteScript("CREATE TABLE t (x INTEGER)");
  std::filesystem::remove(ownedInClosed + "-wal");
  std::filesystem::remove(ownedInClosed + "-shm");
  chown(ownedInClosed.c_str(), 65534, 65534);
  for (const std::string& path : {readOnlyFile, ownedInClosed, closed + "/new.db"}) {
    std::vector<std::string> argv{"/usr/sbin/runuser", "-u", "nobody", "--", Target().Executable()};
    auto args = Target().Args("sqlite:" + path);
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.exitCode, 1) << path << ": " << r.output;
    EXPECT_NE(r.output.find("sqlite:" + path), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("listening on"), std::string::npos) << r.output;
  }
}

TEST_P(ServiceFaults, SigtermAnswersWhatIsInFlightClosesIdleConnectionsAndRefusesLateRequests) {
  const std::string db = "sqlite:" + (dir / "service.db");
  auto service = Start(db);
  const int port = server::redeem::test::PortOf(service->Url());
  using server::redeem::test::RawSocket;
  // Idle after one answer.
  RawSocket idle(port);
  ASSERT_TRUE(idle.Send("GET /livez HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::string first;
  idle.PeerClosed(500, &first);
  ASSERT_NE(first.find("200 OK"), std::string::npos);
  // In flight: headers and half the body are in when the signal comes.
  std::string body, head;
  if (Target().kind == ServiceTarget::Logs) {
    body = server::logs::test::Batch("device", "session", 0, 3);
    head =
        "POST /logstores/sdklog/track HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "x-log-apiversion: 0.6.0\r\nx-log-bodyrawsize: " +
        std::to_string(body.size()) + "\r\n";
  } else {
    body = server::redeem::test::Encrypt(server::redeem::test::Submission().Json());
    head = "POST /submitV2 HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n";
  }
  RawSocket inFlight(port);
  ASSERT_TRUE(inFlight.Send(head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                            body.substr(0, body.size() / 2)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(service->Pid(), SIGTERM);

  EXPECT_TRUE(idle.PeerClosed(3000)) << "an idle connection is closed at once";
  // A request after the stop began: told so, never a bare close.
  std::string late;
  RawSocket lateSocket(port);
  ASSERT_TRUE(lateSocket.Send("GET /livez HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_TRUE(lateSocket.PeerClosed(3000, &late));
  EXPECT_EQ(late.rfind("HTTP/1.1 503", 0), 0u) << late;
  EXPECT_NE(late.find("Connection: close"), std::string::npos) << late;

  ASSERT_TRUE(inFlight.Send(body.substr(body.size() / 2)));
  std::string answer;
  inFlight.PeerClosed(5000, &answer);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_EQ(service->Stop(SIGTERM), 0);
  EXPECT_EQ(Target().Rows(db), Target().kind == ServiceTarget::Logs ? 3 : 1);
}

TEST_P(ServiceFaults, ADatabasePasswordIsNeverWrittenOut) {
  for (std::string url :
       {"postgresql://u:Pw5ecret@127.0.0.1:1/db", "postgresql://u@127.0.0.1:1/db?password=Pw5ecret",
        "postgresql://u:Pw5e%zzcret@127.0.0.1:1/db", "host=127.0.0.1 port=1 password=Pw5ecret"}) {
    std::vector<std::string> argv{Target().Executable()};
    auto args = Target().Args(url);
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output.find("Pw5e"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cret"), std::string::npos) << r.output;
  }
}

TEST_P(ServiceFaults, AFileDescriptorLimitBelowTheConnectionLimitLowersItAtStart) {
  auto args = Target().Args("sqlite:" + (dir / "service.db"));
  args.insert(args.begin(), {"--nofile=256:256", "--", Target().Executable()});
  ServiceProcess service("/usr/bin/prlimit", args);
  std::string err = service.Stderr();
  EXPECT_NE(err.find("file-descriptor limit below the connection limit; connection limit lowered to fit"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\"fdLimit\":256"), std::string::npos) << err;
  EXPECT_NE(err.find("\"maxConnections\":512"), std::string::npos) << err;
  EXPECT_EQ(client.Get(service.Url() + "/livez").status, 200);
  EXPECT_EQ(Target().Write(client, service.Url(), 1), 200);
}

TEST_P(ServiceFaults, HelpDescribesEverySettingAndItsUnit) {
  CommandResult r = RunCommand({Target().Executable(), "--help"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(r.output);
  std::string line, key, defaultValue;
  int settings = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("  --", 0) == 0) {
      key = line.substr(4, line.find(' ', 4) - 4);
      defaultValue = line.substr(line.find("default: ") + 9);
      continue;
    }
    if (key.empty()) continue;
    ++settings;
    EXPECT_EQ(line.rfind("      ", 0), 0u) << key << ": " << line;
    EXPECT_EQ(line.find("(no description)"), std::string::npos) << key;
    // A number is given with its unit.
    bool number = !defaultValue.empty() && defaultValue.find_first_not_of("0123456789") == std::string::npos;
    if (number) {
      bool unit = false;
      for (const char* u : {"bytes", "seconds", "milliseconds", "a count"})
        unit = unit || line.find(u) != std::string::npos;
      EXPECT_TRUE(unit) << key << ": " << line;
    }
    key.clear();
  }
  EXPECT_GT(settings, 12);
}

TEST_P(ServiceFaults, ListensByDefaultWhereTheGamesShippedSettingsSend) {
  const std::string assets = std::string(TP_SOURCE_DIR) + "/content/StreamingAssets/";
  std::string url, listen;
  if (Target().kind == ServiceTarget::Logs) {
    url = nlohmann::json::parse(server::redeem::test::ReadFile(assets + "LogSettings.json"))["postUrl"];
    listen = server::logs::LogServiceDefaults()["listen"];
  } else {
    url = nlohmann::json::parse(server::redeem::test::ReadFile(assets + "RdmSettings.json"))["baseUrl"];
    listen = server::redeem::RedeemServiceDefaults()["listen"];
  }
  // "http://127.0.0.1:8088/logstores/..." against "127.0.0.1:8088".
  std::string hostPort = url.substr(url.find("://") + 3);
  hostPort = hostPort.substr(0, hostPort.find('/'));
  EXPECT_EQ(hostPort, listen) << url;
}

TEST_P(ServiceFaults, ABusyPortIsNamed) {
  auto first = Start("sqlite:" + (dir / "first.db"));
  const std::string port = std::to_string(server::redeem::test::PortOf(first->Url()));
  std::vector<std::string> argv{Target().Executable()};
  auto args = Target().Args("sqlite:" + (dir / "second.db"), "127.0.0.1:" + port);
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult r = RunCommand(argv);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("127.0.0.1:" + port), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("port 0"), std::string::npos) << r.output;
}

TEST_P(ServiceFaults, ServesHttpsOfItsOwnWithTheSameWireFormat) {
  const std::string cert = dir / "cert.pem", key = dir / "key.pem";
  CommandResult made =
      RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  auto service = Start("sqlite:" + (dir / "service.db"), {"--tls-cert", cert, "--tls-key", key});
  const std::string https = "https://" + service->Url().substr(7);
  HttpClient trusting;
  trusting.SetCaFile(cert);
  EXPECT_EQ(trusting.Get(https + "/livez").status, 200);
  EXPECT_EQ(Target().Write(trusting, https, 1), 200);
  // Plain HTTP on the same port gets no answer, and a client that does not trust the
  // certificate refuses the connection (the game's client checks certificates).
  EXPECT_NE(client.Get(service->Url() + "/livez").status, 200);
  EXPECT_EQ(client.Get(https + "/livez").status, 0);
  engine::HttpClient game;
  auto refused = game.Get(https + "/livez", std::chrono::seconds(5));
  for (int i = 0; i < 500 && !refused->done(); ++i) {
    game.Wait(std::chrono::milliseconds(10));
    game.Poll();
  }
  ASSERT_TRUE(refused->done());
  EXPECT_EQ(refused->result().error, engine::HttpError::Failed)
      << "the game's client checks the certificate: " << refused->result().errorText;
  EXPECT_EQ(service->Stop(), 0);
  EXPECT_EQ(Target().Rows("sqlite:" + (dir / "service.db")), 1);

  // Half a pair, or a file that is not PEM, is a configuration error.
  for (std::vector<std::string> extra :
       {std::vector<std::string>{"--tls-cert", cert},
        std::vector<std::string>{"--tls-cert", cert, "--tls-key", dir / "none.pem"}}) {
    std::vector<std::string> argv{Target().Executable()};
    auto args = Target().Args("sqlite:" + (dir / "other.db"));
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("tls-"), std::string::npos) << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceFaults, ::testing::Values(kLogServer, kRedeemServer),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogServerFaults, ReadinessFollowsAFullDisk) {
  TempDir dir;
  const std::string db = "sqlite:" + (dir / "logs.db");
  // A file-size limit stands in for a full disk: writes past it fail as ENOSPC would (EFBIG),
  // with SIGXFSZ ignored as a service under systemd would not be killed by a full disk.
  std::vector<std::string> args{"-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=1048576 \"$0\" \"$@\"",
                                kLogServer.Executable()};
  auto more = kLogServer.Args(db);
  args.insert(args.end(), more.begin(), more.end());
  ServiceProcess service("/usr/bin/sh", args);
  HttpClient client;
  ASSERT_EQ(client.Get(service.Url() + "/readyz").status, 200);
  long status = 200;
  // Large batches fill it first, then small ones take the last bytes.
  for (int n = 0; n < 40 && status == 200; ++n)
    status = kLogServer.WriteLarge(client, service.Url(), n, 100000);
  EXPECT_EQ(status, 503);
  status = 200;
  for (int n = 100; n < 400 && status == 200; ++n) status = kLogServer.Write(client, service.Url(), n);
  EXPECT_EQ(status, 503);
  EXPECT_EQ(client.Get(service.Url() + "/readyz").status, 503);
  EXPECT_EQ(client.Get(service.Url() + "/livez").status, 200);
  EXPECT_EQ(service.Stop(), 0);
}

}  // namespace
}  // namespace server::test
