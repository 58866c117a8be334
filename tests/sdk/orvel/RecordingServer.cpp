/*
 * Runs a libmicrohttpd server that keeps a copy of each finished request for the test to read. The
 * library calls Handle() on its own thread several times per request: first with the headers, then
 * once per piece of body, and last with no data, when the request is recorded and answered. A
 * Pending object carries the request between these calls and is freed in Completed(). The list of
 * requests is shared with the test's thread, so each access takes the mutex.
 */
#include "tests/sdk/orvel/RecordingServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace OrvelNS::test {
namespace {

struct Pending {
  RecordedRequest request;
};

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* r = static_cast<RecordedRequest*>(cls);
  std::string name(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // If a header is repeated, the last value wins.
  r->headers[name] = value ? value : "";
  return MHD_YES;
}

MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char* uploadData, size_t* uploadSize, void** state) {
  auto* server = static_cast<RecordingServer*>(cls);
  if (!*state) {
    auto* p = new Pending;
    p->request.method = method;
    p->request.path = url;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectHeader, &p->request);
    *state = p;
    return MHD_YES;
  }
  auto* p = static_cast<Pending*>(*state);
  // A size of zero on return tells the library that the whole piece was used; otherwise it would
  // offer the rest again.
  if (*uploadSize) {
    p->request.body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  // Recorded before the answer is queued, so a client that has its answer can count on finding the
  // request in the list.
  server->Record(p->request);
  static const char kBody[] = "{}";
  // The 2 is the length of the body. The buffer is static, so the library need neither copy nor
  // free it.
  MHD_Response* response = MHD_create_response_from_buffer(2, const_cast<char*>(kBody), MHD_RESPMEM_PERSISTENT);
  MHD_Result ok = MHD_queue_response(connection, static_cast<unsigned>(server->Status()), response);
  // Gives up only this function's reference; the queued response keeps its own.
  MHD_destroy_response(response);
  return ok;
}

void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<Pending*>(*state);
  *state = nullptr;
}

}  // namespace

RecordingServer::RecordingServer() {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which is read back below.
  addr.sin_port = 0;
  _daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr, &Handle, this,
                             MHD_OPTION_SOCK_ADDR, &addr, MHD_OPTION_NOTIFY_COMPLETED, &Completed, nullptr,
                             MHD_OPTION_END);
  if (!_daemon) throw std::runtime_error("cannot start the recording server");
  const MHD_DaemonInfo* info = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT);
  _port = info->port;
}

RecordingServer::~RecordingServer() {
  // Stopping the daemon ends its thread before the mutex and the list that Handle() uses are
  // destroyed.
  if (_daemon) MHD_stop_daemon(_daemon);
}

std::string RecordingServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void RecordingServer::Record(RecordedRequest request) {
  std::lock_guard lock(_mutex);
  _requests.push_back(std::move(request));
}

std::vector<RecordedRequest> RecordingServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

size_t RecordingServer::Count() const {
  std::lock_guard lock(_mutex);
  return _requests.size();
}

// Binds to port 0 to get a free port, reads its number and closes the socket, so connecting there
// is refused.
uint16_t ClosedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace OrvelNS::test
