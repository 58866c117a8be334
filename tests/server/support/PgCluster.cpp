/*
 * Builds a private PostgreSQL server by running the stock command-line tools through RunCommand.
 * The constructor checks the tools, creates the folder, runs initdb and then starts the server; a
 * nonzero port marks it as started. Url and CreateDatabase depend on that port, and the destructor
 * uses it to decide whether there is a server to stop.
 */
#include "tests/server/support/PgCluster.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/server/support/Subprocess.h"

namespace server::test {
namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";

// Binds to port 0 so that the kernel picks a free port, reads the choice back and releases it.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

PgCluster::PgCluster() {
  for (const char* tool : {"initdb", "pg_ctl", "psql"}) {
    if (!std::filesystem::exists(kBin + tool)) {
      throw std::runtime_error(kBin + tool + " is missing: run scripts/install-deps (package postgresql)");
    }
  }
  char tmpl[] = "/tmp/pgcluster-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("cannot create a temporary folder for PostgreSQL");
  _dir = tmpl;
  _asPostgresUser = geteuid() == 0;
  // The folder was made by root, so it must change owner before initdb, run as postgres, can write
  // into it.
  if (_asPostgresUser) {
    passwd* pw = getpwnam("postgres");
    if (!pw) throw std::runtime_error("running as root but there is no 'postgres' user: install postgresql");
    if (chown(_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("cannot chown " + _dir);
  }
  auto run = [&](std::vector<std::string> argv) {
    if (_asPostgresUser) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
    return RunCommand(argv);
  };
  std::string data = _dir + "/data";
  CommandResult init = run({kBin + "initdb", "-D", data, "-U", "postgres", "--auth=trust", "-E", "UTF8",
                            "--no-sync", "--no-instructions"});
  if (init.exitCode != 0) throw std::runtime_error("initdb failed: " + init.output);
  // The port is free when picked; another process may take it before the server binds, so
  // a failed start is retried on a new port.
  std::string lastError;
  for (int attempt = 0; attempt < 3 && _port == 0; ++attempt) {
    int port = FreePort();
    // The socket goes into the cluster's own folder, so the system's default socket folder need
    // not be writable. Without fsync the server starts and commits faster, and the data need not
    // survive a machine crash.
    std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port) +
                          " -c unix_socket_directories=" + _dir + " -c fsync=off -c max_connections=200";
    // The -w flag makes pg_ctl return only once the server is up or 60 seconds have passed. The -l
    // log file matters too: a server that inherited RunCommand's pipe would hold it open, and the
    // read there would not end.
    CommandResult start =
        run({kBin + "pg_ctl", "-D", data, "-l", _dir + "/server.log", "-w", "-t", "60", "-o", options, "start"});
    if (start.exitCode == 0) {
      _port = port;
    } else {
      lastError = start.output;
    }
  }
  if (_port == 0) throw std::runtime_error("pg_ctl start failed: " + lastError);
}

PgCluster::~PgCluster() {
  std::vector<std::string> argv{kBin + "pg_ctl", "-D", _dir + "/data", "-m", "immediate", "-w", "stop"};
  if (_asPostgresUser) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
  // Immediate mode skips a clean shutdown, which is enough because the data is deleted next.
  if (_port != 0) RunCommand(argv);
  std::error_code ec;
  std::filesystem::remove_all(_dir, ec);
}

PgCluster& PgCluster::Shared() {
  static PgCluster cluster;
  return cluster;
}

std::string PgCluster::Url(const std::string& database) const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(_port) + "/" + database;
}

std::string PgCluster::CreateDatabase() {
  // Process 4242 gets test_4242_1, then test_4242_2. Such names need no quoting in SQL. psql needs
  // no runuser because trust authentication accepts the postgres role from any system user.
  std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++_databases);
  CommandResult r = RunCommand({kBin + "psql", "-h", "127.0.0.1", "-p", std::to_string(_port), "-U", "postgres",
                                "-d", "postgres", "-v", "ON_ERROR_STOP=1", "-q", "-c",
                                "CREATE DATABASE " + name});
  if (r.exitCode != 0) throw std::runtime_error("CREATE DATABASE failed: " + r.output);
  return Url(name);
}

}  // namespace server::test
