// redeem-server: configuration documents, redeem submissions and server time for the game.

#include <cstdio>
#include <string>
#include <vector>

#include "server/redeem/RedeemService.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%s %s\n", "redeem-server", TP_VERSION);
    return 0;
  }
  return server::redeem::RunRedeemServer(std::vector<std::string>(argv + 1, argv + argc));
}
