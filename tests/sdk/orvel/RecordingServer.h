#pragma once
// An HTTP server on 127.0.0.1 (port picked by the system) that records every request and
// answers with a status the test sets (200 by default).

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct MHD_Daemon;

namespace OrvelNS::test {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RecordingServer {
 public:
  RecordingServer();
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  std::string Url(const std::string& path) const;
  void SetStatus(int status) { _status = status; }
  std::vector<RecordedRequest> Requests() const;
  size_t Count() const;

  // Server thread.
  void Record(RecordedRequest request);
  int Status() const { return _status; }

 private:
  MHD_Daemon* _daemon = nullptr;
  uint16_t _port = 0;
  std::atomic<int> _status{200};
  mutable std::mutex _mutex;
  std::vector<RecordedRequest> _requests;
};

// A 127.0.0.1 port where nothing listens.
uint16_t ClosedLoopbackPort();

}  // namespace OrvelNS::test
