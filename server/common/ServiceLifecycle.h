#pragma once
// Process lifecycle shared by the service executables:
//
//   int main(int argc, char** argv) {
//     server::ReturnLargeAllocationsToSystem();
//     server::ShutdownSignals signals;       // first, before any thread exists
//     ... open the database, build and Start() the HttpServer ...
//     server::ServeUntilSignal(http, signals);  // prints "listening on HOST:PORT", READY=1
//     ... stop workers, close the database ...
//     return 0;
//   }

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/common/Config.h"
#include "server/common/HttpServer.h"
#include "server/common/ListenAddress.h"

namespace server {

// Blocks SIGTERM and SIGINT in the calling thread and every thread started after it, so that
// Wait() receives them synchronously instead of a handler interrupting some worker.
class ShutdownSignals {
 public:
  ShutdownSignals();
  // Returns the signal number once SIGTERM or SIGINT arrives.
  int Wait();
};

// Serves allocations of 1 MiB and more straight from the system and gives them back when
// freed. Without it the allocator raises that threshold as large blocks come and go, and a
// burst of large request bodies on many threads stays resident in per-thread arenas
// (measured: 1.5 GB peak for 16 clients posting 9 MiB bodies, 180 MB with it). Call first in main.
void ReturnLargeAllocationsToSystem();

// Prints "listening on HOST:PORT" to stdout (flushed) and tells systemd READY=1.
void AnnounceListening(const ListenAddress& address);
// Tells systemd STOPPING=1.
void AnnounceStopping();

// Announces the bound address, waits for a shutdown signal, then stops accepting, answers
// 503 to new requests, waits up to `drain` for those in flight and stops the server.
// Returns the signal received.
int ServeUntilSignal(HttpServer& http, ShutdownSignals& signals,
                     std::chrono::milliseconds drain = std::chrono::seconds(20));

// The start of every service's main: answers --help with the settings, loads them (file,
// environment, flags), refuses stray arguments with `positionalHint`, sets the JSON log level
// from "log-level", then runs `serve`. Turns a bad setting into exit code 2 and any other
// failure into exit code 1, each with one log line; returns 0 when `serve` returns.
// `help` gives --help its line per setting.
int RunConfiguredService(std::string_view program, std::string_view envPrefix,
                         std::map<std::string, std::string> defaults, std::string_view positionalHint,
                         const std::vector<std::string>& args, const std::function<void(const Config&)>& serve,
                         const std::map<std::string, std::string>& help = {});

}  // namespace server
