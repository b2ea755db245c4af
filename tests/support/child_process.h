// Programs a test starts, each with a time limit: a child that hangs (an X server that no longer
// answers, a dialog nobody sees) is killed and named, so the test fails in seconds instead of
// stalling the run.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace testenv {

// What WaitBounded and RunBounded return for a child that did not end in time (as timeout(1)).
inline constexpr int TimedOut = 124;

// Waits up to `limit` for `pid` to end; its exit status (128 + signal for a signal), or TimedOut
// after killing it. `name` says which program it was in the message of a time-out.
inline int WaitBounded(pid_t pid, std::chrono::milliseconds limit, const std::string& name = "child") {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  std::fprintf(stderr, "%s did not end within %lld ms and was killed\n", name.c_str(),
               static_cast<long long>(limit.count()));
  return TimedOut;
}

// Runs `args` (searched in PATH) with `display` as DISPLAY when given; its exit status, -1 when it
// did not start, TimedOut when it did not end within `limit`.
inline int RunBounded(const std::vector<std::string>& args, const std::string& display = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  if (args.empty()) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  std::string name;
  for (const auto& a : args) name += (name.empty() ? "" : " ") + a;
  return WaitBounded(pid, limit, name);
}

// A shell command line for popen that ends within `seconds` (timeout(1) from coreutils).
inline std::string Bounded(const std::string& command, int seconds = 30) {
  return "timeout -k 5 " + std::to_string(seconds) + " " + command;
}

}  // namespace testenv
