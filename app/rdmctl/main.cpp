// rdmctl: validate rule documents, encrypt and decrypt wire bodies, decide submissions.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server/redeem/RedeemCtl.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%s %s\n", "rdmctl", TP_VERSION);
    return 0;
  }
  return server::redeem::RunRdmctl(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
