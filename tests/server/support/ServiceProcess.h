#pragma once
// Starts a service executable as a child process, waits for its "listening on HOST:PORT"
// line and gives its base URL. The destructor kills a child that is still running.
//
//   ServiceProcess logs(LOG_SERVER_EXE, {"--listen", "127.0.0.1:0", "--db", "sqlite:" + path});
//   HttpClient().Get(logs.Url() + "/livez");
//   EXPECT_EQ(logs.Stop(), 0);   // SIGTERM, then the exit code

#include <sys/types.h>

#include <string>
#include <vector>

namespace server::test {

class ServiceProcess {
 public:
  // Throws std::runtime_error (with the child's stderr) if it exits or stays silent for
  // `startTimeoutMs` before announcing its address. "--listen" is not added: pass it.
  ServiceProcess(std::string executable, std::vector<std::string> args, int startTimeoutMs = 30000);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  const std::string& Url() const { return _url; }  // "http://127.0.0.1:PORT"
  pid_t Pid() const { return _pid; }

  // Sends `signal` and waits; returns the exit code (128 + signal when killed by it), or -1
  // when it did not exit in time (it is then killed).
  int Stop(int signal = 15, int timeoutMs = 30000);
  // SIGKILL, as a crash would end it.
  void Kill();
  bool Running() const { return _pid > 0; }

  // The child's stderr so far (its JSON log lines).
  std::string Stderr() const;
  // Peak resident memory of the running child in KiB (VmHWM), 0 when unknown.
  long PeakRssKb() const;

 private:
  pid_t _pid = -1;
  std::string _url;
  std::string _stderrPath;
};

}  // namespace server::test
