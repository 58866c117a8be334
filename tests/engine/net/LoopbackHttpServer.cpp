/*
 * Serves canned HTTP answers and connection failures on the loopback address, so a client can be
 * tested without a network. The libmicrohttpd daemon calls Handle on its own thread, where a
 * request's body gathers in a RequestState until the answer is queued; Completed then frees that
 * state. The other two helpers use plain sockets: one listens but never accepts, the other gives
 * up its port at once. Each binds port 0 and reads back the system's choice.
 */
#include "tests/engine/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine::test {
namespace {

struct RequestState {
  std::string body;
};

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

MHD_Result Queue(MHD_Connection* connection, unsigned status, const std::string& body,
                 const std::vector<std::pair<std::string, std::string>>& headers) {
  // The daemon may send after this function returns, when the caller's temporary body is gone, so
  // it must take a copy.
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  for (const auto& [name, value] : headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_Result result = MHD_queue_response(connection, status, response);
  // Drops only this function's reference; a queued response is kept by the connection until sent.
  MHD_destroy_response(response);
  return result;
}

MHD_Result CollectHeader(void* list, MHD_ValueKind, const char* key, const char* value) {
  static_cast<std::vector<std::pair<std::string, std::string>>*>(list)->push_back(
      {std::string("X-Seen-") + key, value != nullptr ? value : ""});
  return MHD_YES;
}

// Rebuilds the query from parsed pairs: a=1 followed by a bare b gives "a=1&b=".
MHD_Result CollectArgument(void* query, MHD_ValueKind, const char* key, const char* value) {
  auto* text = static_cast<std::string*>(query);
  *text += (text->empty() ? "" : "&") + std::string(key) + "=" + (value != nullptr ? value : "");
  return MHD_YES;
}

// Runs when a request ends, even if it was aborted before an answer, so the state is freed here
// and not in Handle.
void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<RequestState*>(*state);
  *state = nullptr;
}

}  // namespace

namespace {

MHD_Result Handle(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char* uploadData, size_t* uploadSize, void** state) {
  auto* server = static_cast<LoopbackHttpServer*>(self);
  // The first call for a request brings only its headers; a null state marks it, and returning
  // without an answer lets the body follow.
  if (*state == nullptr) {
    *state = new RequestState;
    return MHD_YES;
  }
  auto* request = static_cast<RequestState*>(*state);
  if (*uploadSize > 0) {
    // Body pieces arrive over several calls. Zeroing the size reports the piece as consumed, and a
    // later call with size 0 means the body is complete.
    request->body.append(uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  std::string path = url;
  MHD_Result result = MHD_NO;
  if (path == "/echo") {
    std::vector<std::pair<std::string, std::string>> headers;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &headers);
    std::string query;
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, &query);
    result = Queue(connection, 200, std::string(method) + " " + path + "?" + query + "\n" + request->body, headers);
  } else if (path.rfind("/status/", 0) == 0) {
    // The prefix is 8 characters long, so "/status/503" leaves "503".
    unsigned status = static_cast<unsigned>(std::stoul(path.substr(8)));
    result = Queue(connection, status, "status " + std::to_string(status), {});
  } else if (path == "/big") {
    result = Queue(connection, 200, LoopbackHttpServer::BigBody(), {});
  } else {
    result = Queue(connection, 404, "no route " + path, {});
  }
  server->NoteAnswered();
  return result;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  sockaddr_in address = Loopback(0);
  _daemon = MHD_start_daemon(
      MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
      &Handle, this, MHD_OPTION_SOCK_ADDR,
      reinterpret_cast<sockaddr*>(&address), MHD_OPTION_NOTIFY_COMPLETED, &Completed, nullptr,
      MHD_OPTION_CONNECTION_LIMIT, 256u, MHD_OPTION_END);
  // If the start failed, the port stays 0 and running() is false.
  if (_daemon != nullptr) _port = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Stopping joins the daemon's thread, so Handle can't use this object afterwards.
  if (_daemon != nullptr) MHD_stop_daemon(_daemon);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::string LoopbackHttpServer::BigBody() {
  std::string body(1 << 20, '\0');
  // Runs 'a' to 'w'. The period 23 doesn't divide 1 << 20, so the last byte is 'f' (1048575 % 23 =
  // 5), and a lost power-of-two block shifts the pattern.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
  return body;
}


SilentServer::SilentServer() {
  _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  // The kernel completes handshakes for the backlog without accept, so clients connect and then
  // wait.
  if (_fd >= 0 && bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(_fd, 64) == 0) {
    _port = BoundPort(_fd);
  }
}

SilentServer::~SilentServer() {
  if (_fd >= 0) close(_fd);
}

std::string SilentServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

uint16_t ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The port must be read while the descriptor is still open.
  uint16_t port = BoundPort(fd);
  close(fd);
  return port;
}

}  // namespace engine::test
