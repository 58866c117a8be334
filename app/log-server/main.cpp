// log-server: the log-ingestion service, and `log-server query` to read what it stored.

#include <string>
#include <vector>

#include "server/logs/LogService.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "query") {
    return server::logs::RunLogQuery(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  return server::logs::RunLogServer(args);
}
