#pragma once
// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl from /usr/lib/postgresql/15/bin
// in a temporary folder, listening on 127.0.0.1 only, on a free port, stopped and removed
// when the object goes. As root (initdb refuses root) the folder belongs to the "postgres"
// user and the tools run through "runuser -u postgres --".
//
// Missing binaries are an error, not a reason to skip: scripts/install-deps installs them.

#include <memory>
#include <string>

namespace server::test {

class PgCluster {
 public:
  // Throws std::runtime_error with the tools' output when the cluster cannot start.
  PgCluster();
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // One cluster per test program, started on first use and removed at exit.
  static PgCluster& Shared();

  int Port() const { return _port; }
  // "postgresql://postgres@127.0.0.1:PORT/NAME".
  std::string Url(const std::string& database = "postgres") const;
  // Creates an empty database with a unique name and returns its URL.
  std::string CreateDatabase();

 private:
  std::string _dir;
  int _port = 0;
  bool _asPostgresUser = false;
  int _databases = 0;
};

}  // namespace server::test
