/*
 * Wraps fork and exec in two forms: RunCommand collects all output and waits, while SpawnProcess
 * returns at once and leaves the pipe and the pid to the caller. A spawned child is reaped through
 * WaitForExit, which shares its status decoding with RunCommand.
 */
#include "tests/server/support/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace server::test {
namespace {

// The pointers borrow from the strings in `argv`, which must outlive the result.
std::vector<char*> ToArgv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv) {
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the new program; the copies made by dup2
  // lack the flag and stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  auto args = ToArgv(argv);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    execvp(args[0], args.data());
    // Reached only when exec fails. _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  // While the parent holds a write end, the read loop below would not see the end of the output.
  close(fds[1]);
  CommandResult result;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after the reading, since a child blocked on a full pipe would not exit.
  waitpid(pid, &status, 0);
  result.exitCode = DecodeStatus(status);
  return result;
}

pid_t SpawnProcess(const std::vector<std::string>& argv, int& stdoutFd, const std::string& stderrPath) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Built before the fork, so the child allocates no memory between fork and exec.
  auto args = ToArgv(argv);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(fds[1], 1);
    if (!stderrPath.empty()) {
      int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) dup2(err, 2);
    }
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    // The test runner may block signals; the child must see SIGTERM with default handling.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Unlike RunCommand, this does not search PATH, so argv[0] must be a path.
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  stdoutFd = fds[0];
  return pid;
}

int WaitForExit(pid_t pid, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so it is polled every 5 ms until the deadline.
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return DecodeStatus(status);
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace server::test
