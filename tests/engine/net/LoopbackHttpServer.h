#pragma once
// HTTP servers on 127.0.0.1 for the client tests, each on a port the system picks.
//
// LoopbackHttpServer answers on its own thread:
//   /echo      200; body "<METHOD> <path>?<query>\n<request body>", and every request header
//              comes back as a response header "X-Seen-<name>"
//   /status/N  status N with body "status N"
//   /big       200 with a 1 MiB body of a repeating pattern
// SilentServer accepts connections (through the listen backlog) and never answers.

#include <atomic>
#include <cstdint>
#include <string>

struct MHD_Daemon;

namespace engine::test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool running() const { return _daemon != nullptr; }
  uint16_t port() const { return _port; }
  std::string Url(const std::string& path) const;
  // Answers sent so far (counted once the answer is queued on the server thread).
  int answered() const { return _answered.load(); }

  static std::string BigBody();
  // Called on the server thread for every answer queued.
  void NoteAnswered() { ++_answered; }

 private:
  MHD_Daemon* _daemon = nullptr;
  uint16_t _port = 0;
  std::atomic<int> _answered{0};
};

class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  uint16_t port() const { return _port; }
  std::string Url(const std::string& path) const;

 private:
  int _fd = -1;
  uint16_t _port = 0;
};

// A port on 127.0.0.1 where nothing listens (bound once to pick it, then closed).
uint16_t ClosedPort();

}  // namespace engine::test
