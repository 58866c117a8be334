// redeem-server: configuration documents, redeem submissions and server time for the game.

#include <string>
#include <vector>

#include "server/redeem/RedeemService.h"

int main(int argc, char** argv) {
  return server::redeem::RunRedeemServer(std::vector<std::string>(argv + 1, argv + argc));
}
