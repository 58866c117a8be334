/*
 * Runs a service as a child and follows it from its start to its exit. The constructor reads the
 * child's stdout until the address line is complete, while stderr goes to a temporary file that
 * can be read at any time. A positive _pid means a child that has not yet been reaped; Stop and
 * Kill reset it, so later calls do nothing.
 */
#include "tests/server/support/ServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/server/support/Subprocess.h"

namespace server::test {

ServiceProcess::ServiceProcess(std::string executable, std::vector<std::string> args, int startTimeoutMs) {
  char tmpl[] = "/tmp/service-stderr-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd >= 0) close(fd);
  _stderrPath = tmpl;
  std::vector<std::string> argv{std::move(executable)};
  argv.insert(argv.end(), args.begin(), args.end());
  int out = -1;
  _pid = SpawnProcess(argv, out, _stderrPath);

  std::string buffer;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
  const std::string prefix = "listening on ";
  while (_url.empty()) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p{out, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    char buf[512];
    ssize_t n = read(out, buf, sizeof buf);
    if (n <= 0) break;
    buffer.append(buf, static_cast<size_t>(n));
    size_t pos = buffer.find(prefix);
    size_t end = pos == std::string::npos ? pos : buffer.find('\n', pos);
    if (end != std::string::npos) _url = "http://" + buffer.substr(pos + prefix.size(), end - pos - prefix.size());
  }
  close(out);
  if (_url.empty()) {
    // A throwing constructor gets no destructor call, so the child and the file are cleaned up
    // here, after stderr has been read.
    std::string err = Stderr();
    Kill();
    std::remove(_stderrPath.c_str());
    throw std::runtime_error("service " + argv[0] + " did not announce its address; stdout: " + buffer +
                             "; stderr: " + err);
  }
}

ServiceProcess::~ServiceProcess() {
  Kill();
  std::remove(_stderrPath.c_str());
}

int ServiceProcess::Stop(int signal, int timeoutMs) {
  if (_pid <= 0) return -1;
  ::kill(_pid, signal);
  int code = WaitForExit(_pid, timeoutMs);
  // Kill also reaps the child, so no zombie stays behind.
  if (code == -1) {
    Kill();
    return -1;
  }
  _pid = -1;
  return code;
}

void ServiceProcess::Kill() {
  if (_pid <= 0) return;
  ::kill(_pid, SIGKILL);
  WaitForExit(_pid, 10000);
  _pid = -1;
}

std::string ServiceProcess::Stderr() const {
  std::ifstream in(_stderrPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

long ServiceProcess::PeakRssKb() const {
  if (_pid <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // strtol skips the padding after the six characters of "VmHWM:" and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

}  // namespace server::test
