#pragma once
// A service address for tests that must reach no service, not even one running on this machine's
// shipped ports (a local play session).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace game::testing {

// "http://127.0.0.1:PORT" on a port that refuses every connection while the tests run: bound
// and never listening, so no other process can open a service on it meanwhile.
inline const std::string& RefusingLoopbackUrl() {
  static const std::string url = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
      ADD_FAILURE() << "no loopback port to hold closed";
      return std::string("http://127.0.0.1:9");
    }
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));  // held open until exit
  }();
  return url;
}

}  // namespace game::testing
