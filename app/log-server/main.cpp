// log-server: the log-ingestion service, and `log-server query` to read what it stored.

#include <cstdio>
#include <string>
#include <vector>

#include "server/logs/LogService.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%s %s\n", "log-server", TP_VERSION);
    return 0;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "query") {
    return server::logs::RunLogQuery(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  return server::logs::RunLogServer(args);
}
