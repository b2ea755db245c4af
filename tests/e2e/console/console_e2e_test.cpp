// Starts the built console with the simulated interface and reads what reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sim_frames.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ConsoleProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvi-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sim");
    fs::create_directories(dir_ / "drive_c" / "Dawnex" / "Orvelina");
    std::ofstream(dir_ / "sim" / "devices") << "E2E0001\tUSB DMX\n";
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  void Launch() {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("ORVI_D2XX_SIM", (dir_ / "sim").c_str(), 1);
      setenv("ORVI_DRIVE_C", (dir_ / "drive_c").c_str(), 1);
      ::execl(ORVI43_EXE, ORVI43_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // Waits for the process to end; its exit status, or -1 on a time-out.
  int WaitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  fs::path dir_;
  pid_t pid_ = -1;
};

}  // namespace

TEST_F(ConsoleProcess, SendsTheEmptyShowTwentyTimesASecondAndStopsWritingAtClose) {
  Launch();
  // The first poll opens the interface a second after start-up; then give it two seconds.
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (simd2xx::ReadSimFrames(dir_ / "sim").size() < 40 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  ::kill(pid_, SIGTERM);
  EXPECT_EQ(WaitExit(10s), 0);

  const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
  ASSERT_GE(frames.size(), 40u);
  std::vector<std::uint8_t> empty(519, 0);
  empty[0] = 0xFF;
  empty[1] = 0xF0;
  empty[515] = 0xFF;
  empty[516] = 0xF1;
  empty[517] = 0xFF;
  empty[518] = 0xFF;
  for (const auto& f : frames) ASSERT_EQ(f.bytes, empty);

  std::vector<double> periods;
  for (std::size_t i = 1; i < frames.size(); ++i)
    periods.push_back(static_cast<double>(frames[i].time_ns - frames[i - 1].time_ns) / 1e6);
  std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
  const double median = periods[periods.size() / 2];
  EXPECT_GT(median, 40.0);
  EXPECT_LT(median, 60.0);

  // No write follows the close of the link.
  const auto calls = simd2xx::ReadSimCalls(dir_ / "sim");
  auto close = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.function == "FT_Close"; });
  ASSERT_NE(close, calls.end());
  EXPECT_TRUE(std::none_of(close, calls.end(), [](const auto& c) { return c.function == "FT_Write"; }));
}
