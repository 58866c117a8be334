/*
 * Takes a service process from its command line to an orderly end. RunConfiguredService turns
 * arguments into a Config, hands it to the caller's function and maps exceptions to exit codes.
 * ServeUntilSignal is the blocking part: it announces the address, sleeps in sigwait, then drains
 * and stops the HTTP server. That wait relies on a ShutdownSignals built before other threads
 * start, because a thread inherits its creator's signal mask and one left unblocked could take the
 * signal with its default action, ending the process without a drain.
 */
#include "server/common/ServiceLifecycle.h"

#include <malloc.h>
#include <signal.h>
#include <systemd/sd-daemon.h>

#include <cstdio>
#include <string>

#include "server/common/JsonLog.h"

namespace server {
namespace {

sigset_t ShutdownSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
  sigset_t set = ShutdownSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A client that hangs up mid-answer must not kill the process.
  signal(SIGPIPE, SIG_IGN);
}

int ShutdownSignals::Wait() {
  sigset_t set = ShutdownSet();
  int sig = 0;
  // sigwait returns an error number on failure and fills sig only on success, so the loop repeats
  // until sig holds a real signal.
  while (sigwait(&set, &sig) != 0) {
  }
  return sig;
}

void ReturnLargeAllocationsToSystem() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

void AnnounceListening(const ListenAddress& address) {
  std::string line = "listening on " + address.ToString() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  // A stdout that is a pipe or file is fully buffered, so without the flush a parent process
  // waiting for this line would not see it.
  std::fflush(stdout);
  sd_notify(0, "READY=1");
}

void AnnounceStopping() { sd_notify(0, "STOPPING=1"); }

int ServeUntilSignal(HttpServer& http, ShutdownSignals& signals, std::chrono::milliseconds drain) {
  AnnounceListening(http.BoundAddress());
  JsonLog::Info("listening", {{"address", http.BoundAddress().ToString()}});
  int sig = signals.Wait();
  AnnounceStopping();
  JsonLog::Info("shutting down", {{"signal", sig == SIGTERM ? "SIGTERM" : "SIGINT"}});
  http.BeginShutdown();
  // Running out of time is only logged: the server is stopped either way.
  if (!http.WaitIdle(drain)) {
    JsonLog::Warn("requests still in flight at shutdown", {{"inFlight", http.GetMetrics().InFlight()}});
  }
  http.Stop();
  return sig;
}

namespace {

LogLevel ParseLevel(const std::string& text) {
  if (text == "debug") return LogLevel::Debug;
  if (text == "info") return LogLevel::Info;
  if (text == "warn") return LogLevel::Warn;
  if (text == "error") return LogLevel::Error;
  throw ConfigError("setting 'log-level': expected debug, info, warn or error, got '" + text + "'");
}

}  // namespace

int RunConfiguredService(std::string_view program, std::string_view envPrefix,
                         std::map<std::string, std::string> defaults, std::string_view positionalHint,
                         const std::vector<std::string>& args, const std::function<void(const Config&)>& serve,
                         const std::map<std::string, std::string>& help) {
  try {
    Config config(std::move(defaults));
    // Help is answered before Load, so a broken file or variable cannot keep the user from reading
    // the usage text.
    if (Config::WantsHelp(args)) {
      std::fputs(config.Usage(program, envPrefix, help).c_str(), stdout);
      return 0;
    }
    config.Load(envPrefix, args);
    if (!config.Positional().empty()) {
      throw ConfigError("argument '" + config.Positional().front() + "': " + std::string(positionalHint));
    }
    JsonLog::SetMinLevel(ParseLevel(config.Get("log-level")));
    serve(config);
    return 0;
  } catch (const ConfigError& e) {
    JsonLog::Error("bad configuration", {{"error", e.what()}});
    return 2;
  } catch (const std::exception& e) {
    JsonLog::Error("cannot run", {{"error", e.what()}});
    return 1;
  }
}

}  // namespace server
