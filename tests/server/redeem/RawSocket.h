#pragma once
// A bare TCP connection for requests no HTTP client would send: truncated, slow or abandoned.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace server::redeem::test {

inline int PortOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

class RawSocket {
 public:
  explicit RawSocket(int port) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Close();
  }
  ~RawSocket() { Close(); }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool Open() const { return _fd >= 0; }
  bool Send(std::string_view bytes) {
    if (_fd < 0) return false;
    while (!bytes.empty()) {
      ssize_t n = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  void ShutdownWrite() {
    if (_fd >= 0) ::shutdown(_fd, SHUT_WR);
  }
  // True when the peer has closed (end of stream or reset) within `waitMs`; answer bytes that
  // arrive first are appended to `received`.
  bool PeerClosed(int waitMs, std::string* received = nullptr) {
    if (_fd < 0) return true;
    pollfd p{_fd, POLLIN, 0};
    while (::poll(&p, 1, waitMs) > 0) {
      char buf[4096];
      ssize_t n = ::recv(_fd, buf, sizeof buf, 0);
      if (n <= 0) return true;
      if (received) received->append(buf, static_cast<size_t>(n));
    }
    return false;
  }
  // The status of the first answer line, 0 when none arrived before the peer closed or `waitMs`.
  int ReadStatus(int waitMs) {
    std::string answer;
    PeerClosed(waitMs, &answer);
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
  }
  void Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

 private:
  int _fd = -1;
};

inline std::string PostText(std::string_view path, std::string_view body, size_t declaredLength) {
  std::string r = "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nConnection: close\r\n";
  r += "Content-Length: " + std::to_string(declaredLength) + "\r\n\r\n";
  r += body;
  return r;
}

}  // namespace server::redeem::test
