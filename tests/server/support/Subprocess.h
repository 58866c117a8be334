#pragma once
// Child processes for tests: run a command to completion, or start a long-running one.

#include <sys/types.h>

#include <string>
#include <vector>

namespace server::test {

struct CommandResult {
  int exitCode = -1;   // 128 + signal number when killed by a signal
  std::string output;  // stdout and stderr together
};

// Runs argv[0] (looked up in PATH) and waits for it.
CommandResult RunCommand(const std::vector<std::string>& argv);

// Starts argv with stdout on a pipe (returned in `stdoutFd`) and stderr appended to
// `stderrPath` (empty: inherited). Throws std::runtime_error when the fork fails.
pid_t SpawnProcess(const std::vector<std::string>& argv, int& stdoutFd, const std::string& stderrPath);

// Waits for `pid` up to `timeoutMs`; returns its exit code (128 + signal), or -1 on timeout.
int WaitForExit(pid_t pid, int timeoutMs);

}  // namespace server::test
