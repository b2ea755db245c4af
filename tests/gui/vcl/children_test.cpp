// Programs the console and the installer start: the URL opener and the helper programs (such as
// update-mime-database) begin with default signal dispositions and no blocked signal, whatever
// the starting program ignores (SIGXFSZ) or blocks.
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "shell/shellopen.h"
#include "TestEnv.h"
#include "shell/xdg.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A line's value of /proc/PID/status, e.g. "SigIgn" -> "0000000000001000"; empty where it is missing.
std::string StatusValue(const std::string& status, const std::string& key) {
  const std::size_t at = status.find("\n" + key + ":\t");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 3;
  return status.substr(from, status.find('\n', from) - from);
}

// The signals of a /proc status mask ("SigIgn", "SigBlk") that a program may use: the C library
// keeps the two or three below SIGRTMIN for itself and sets them in every child it starts.
unsigned long long UsableSignals(const std::string& hexMask) {
  unsigned long long mask = std::stoull(hexMask, nullptr, 16);
  for (int sig = 32; sig < SIGRTMIN; ++sig) mask &= ~(1ULL << (sig - 1));
  return mask;
}

// What a child started with default dispositions and an empty mask shows.
void ExpectDefaultSignals(const std::string& status) {
  ASSERT_FALSE(StatusValue(status, "SigIgn").empty() || StatusValue(status, "SigBlk").empty()) << status;
  EXPECT_EQ(UsableSignals(StatusValue(status, "SigIgn")), 0u) << "ignored signals reached the child:\n" << status;
  EXPECT_EQ(UsableSignals(StatusValue(status, "SigBlk")), 0u) << "blocked signals reached the child:\n" << status;
}

// The console's own signal state while a test runs: SIGXFSZ ignored (as the programs set it at
// start), SIGUSR1 ignored and SIGUSR2 blocked in this thread; a bin folder first on PATH.
class StartedChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvi-children-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + path_).c_str(), 1);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &oldXfsz_);
    ::sigaction(SIGUSR1, &ignore, &oldUsr1_);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &block, &oldMask_);
  }
  void TearDown() override {
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    ::sigaction(SIGXFSZ, &oldXfsz_, nullptr);
    ::sigaction(SIGUSR1, &oldUsr1_, nullptr);
    ::setenv("PATH", path_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // Waits up to 20 s for a file a child writes last.
  static bool WaitFile(const fs::path& p) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(p)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  fs::path dir_;
  std::string path_;
  struct sigaction oldXfsz_{}, oldUsr1_{};
  sigset_t oldMask_{};
};

TEST_F(StartedChildren, AHelperProgramStartsWithDefaultSignalsAndNoneBlocked) {
  // cp reads its own status: what it was started with.
  const fs::path status = dir_ / "status";
  ASSERT_EQ(xdg::RunProgram({"cp", "/proc/self/status", status.string()}), 0);
  ExpectDefaultSignals(testenv::Read(status));
}

TEST_F(StartedChildren, TheUrlOpenerGetsTheUrlAsOneArgumentWithDefaultSignalsAndNoneBlocked) {
  // A stand-in xdg-open that keeps its argument and the status its own command inherits.
  const fs::path bin = dir_ / "bin" / "xdg-open";
  std::ofstream(bin) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir_ / "args").string() << "'\n"
                     << "cp /proc/self/status '" << (dir_ / "status.tmp").string() << "'\n"
                     << "mv '" << (dir_ / "status.tmp").string() << "' '" << (dir_ / "status").string() << "'\n";
  ::chmod(bin.c_str(), 0755);
  shell::SetOpenHandler(nullptr);
  ASSERT_TRUE(shell::ShellOpen("https://example.org/a%20b?c=d;e&f"));
  ASSERT_TRUE(WaitFile(dir_ / "status")) << "the opener did not run";
  EXPECT_EQ(testenv::Read(dir_ / "args"), "1\nhttps://example.org/a%20b?c=d;e&f\n");
  ExpectDefaultSignals(testenv::Read(dir_ / "status"));
}

}  // namespace
