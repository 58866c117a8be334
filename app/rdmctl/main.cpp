// rdmctl: validate rule documents, encrypt and decrypt wire bodies, decide submissions.

#include <iostream>
#include <string>
#include <vector>

#include "server/redeem/RedeemCtl.h"

int main(int argc, char** argv) {
  return server::redeem::RunRdmctl(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
