#pragma once
// Internal to server/common: a whole-request deadline for every connection, so that a client
// trickling its request line, headers or body cannot hold a connection (libmicrohttpd's own
// timeout is an idle timeout, reset by every byte).
//
// A connection is "receiving" from the moment it is accepted, or its previous request was
// answered, until its request is in whole. The exact moment the first byte of a request
// arrives is not visible, so a receiving connection first gets twice the limit (the idle
// timeout closes one that stays silent for the limit), and once its request line is in, at
// most the limit from then: a client whose request arrives at once keeps a full limit, and no
// request takes longer than twice the limit to arrive. A periodic sweep shuts down the sockets
// of connections past their deadline; libmicrohttpd then sees the end of the stream and closes
// the connection itself.
//
// Lifetime: an Entry is created when libmicrohttpd accepts a connection and destroyed when it
// reports the connection closed, which happens before it closes the socket; the sweep touches
// sockets only under the same mutex, so it never shuts down a descriptor reused by another
// connection.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace server {

class RequestDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  struct Entry {
    int fd = -1;
    // Nanoseconds on Clock; 0 while the request is in a handler or being answered, and
    // kCutOff once the sweep has shut the socket down.
    std::atomic<int64_t> deadline{0};
    // Written by the connection's I/O thread; read by others when one must be dropped.
    std::atomic<int64_t> receivingSince{0};
    // Set from the request line until the headers reach the handler: the window in which the
    // HTTP library may refuse the request with an error answer of its own.
    std::atomic<bool> headersPending{false};
    std::thread::id owner;  // the I/O thread that accepted and serves the connection
    // The TLS session (gnutls_session_t) of an HTTPS connection, known from its first request
    // line; null on plain HTTP. Used only on the owner thread.
    void* tlsSession = nullptr;
    std::atomic<bool> answeredOne{false};  // kept alive after an answer
  };
  static constexpr int64_t kCutOff = -1;

  // `onCutOff` is called from the sweep thread after every sweep with the number of
  // connections it closed (often 0).
  // A zero limit sets no deadline, as a zero timeout means none to libmicrohttpd.
  RequestDeadlines(std::chrono::milliseconds limit, std::function<void(size_t)> onCutOff);
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  void StartSweeping();
  void StopSweeping();

  // Calls from libmicrohttpd's I/O thread that owns the connection.
  // With `limit` connections open (0: no limit), a new connection makes room: the one that has
  // waited longest for its request to arrive (idle kept alive, or trickling) is shut down, so
  // slow senders cannot fill the limit and starve the clients that send whole requests.
  Entry* Opened(int fd, size_t limit = 0);  // on the I/O thread that will serve the connection
  void Closed(Entry* entry);
  void Receiving(Entry& entry);      // accepted, or the previous request answered
  void RequestLineIn(Entry& entry);  // the first line of a request is parsed
  static void HeadersIn(Entry& entry) { entry.headersPending = false; }
  static void RequestIn(Entry& entry);  // the request is in whole: no deadline from here
  bool Expired(const Entry& entry) const;

  // libmicrohttpd 0.9.75 writes the status line and headers of its own error answers twice,
  // which a proxy in front reads as a second answer. When exactly one connection of the
  // calling I/O thread is between its request line and its headers (the one the library is
  // refusing), `send` writes the answer on it instead (on the socket, or through its TLS
  // session) and the socket is shut down, so the library's copy never leaves. Returns false
  // when the connection cannot be told for certain, or `send` failed.
  bool AnswerInsteadOfLibrary(const std::function<bool(const Entry&)>& send);

  // At shutdown: shuts down the connections kept alive after an answer that have no request
  // under way (nothing of one read or waiting in the socket). Returns how many.
  size_t CloseIdle();

  // Connections shut down to make room, since the last call.
  size_t TakeEvicted();

  // Shuts down every connection past its deadline at `now`; returns how many.
  size_t Sweep(Clock::time_point now);

 private:
  static int64_t Nanos(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  }

  const int64_t _limitNs;
  const std::chrono::milliseconds _period;
  std::function<void(size_t)> _onCutOff;
  std::mutex _mutex;
  std::unordered_set<Entry*> _entries;
  size_t _evicted = 0;
  std::condition_variable _wake;
  bool _stop = false;
  std::thread _sweeper;
};

}  // namespace server
