// Starts the built console with the simulated interface and reads what reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sim_frames.h"
#include "virtual_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs a program with an argument list and the given display; its exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  // `display` empty: the offscreen platform; else an X display the test drives with xdotool.
  void Launch(const std::string& display = {}) {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (display.empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
      } else {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", display.c_str(), 1);
      }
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
  // Waits until the last frame's slot `channel` holds `level`.
  bool WaitLevel(int channel, int level, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
      if (!frames.empty() && frames.back().bytes[static_cast<std::size_t>(2 + channel)] == level) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // One SIGTERM ends the console, whatever it is doing, with no dialog: its exit status, or -1
  // when it has not ended within 2 s.
  int Terminate() {
    ::kill(pid_, SIGTERM);
    return WaitExit(2s);
  }
  fs::path Folder() const { return dir_ / "drive_c" / "Dawnex" / "Orvelina"; }
  fs::path dir_;
  pid_t pid_ = -1;
};

}  // namespace

TEST_F(ConsoleProcess, SendsTheEmptyShowTwentyTimesASecondAndStopsWritingAtClose) {
  Launch();
  // The first poll opens the interface a second after start-up. Then wait for twenty frames in
  // a row that took nineteen periods of 50 ms, give or take 5 ms a period: a loaded machine only delays the
  // moment such a run comes; a tick at another period never gives one.
  auto atThePeriod = [](const std::vector<simd2xx::SimFrame>& frames) {
    for (std::size_t i = 19; i < frames.size(); ++i) {
      const double span = static_cast<double>(frames[i].time_ns - frames[i - 19].time_ns) / 1e6;
      if (span > 19 * 45.0 && span < 19 * 55.0) return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!atThePeriod(simd2xx::ReadSimFrames(dir_ / "sim")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Terminate(), 0);

  const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
  EXPECT_TRUE(atThePeriod(frames)) << frames.size() << " frames";
  std::vector<std::uint8_t> empty(519, 0);
  empty[0] = 0xFF;
  empty[1] = 0xF0;
  empty[515] = 0xFF;
  empty[516] = 0xF1;
  empty[517] = 0xFF;
  empty[518] = 0xFF;
  for (const auto& f : frames) ASSERT_EQ(f.bytes, empty);

  // No write follows the close of the link.
  const auto calls = simd2xx::ReadSimCalls(dir_ / "sim");
  auto close = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.function == "FT_Close"; });
  ASSERT_NE(close, calls.end());
  EXPECT_TRUE(std::none_of(close, calls.end(), [](const auto& c) { return c.function == "FT_Write"; }));
}

TEST_F(ConsoleProcess, ReopensTheRememberedShowSavesWithCtrlSPlaysWithTheKeyAndReopensNextTime) {
  // A show with a header of its own, two scenes, channel 1 of scene 1 at 77, jump fades and no names;
  // the settings file names it by its stored Windows path.
  std::string show(81920, '\0');
  for (std::size_t i = 0; i < show.size(); ++i) show[i] = static_cast<char>(i * 7 + 3);
  show[131] = 0;
  show[132] = 1;
  show[133] = 44;
  for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);
  // No names: the page refresh brings the visible names and rate steps into their shown forms.
  std::fill(show.begin() + 512, show.begin() + 4608, '\0');
  show[16384 + 1] = 77;
  fs::create_directories(dir_ / "drive_c" / "Shows");
  const fs::path file = dir_ / "drive_c" / "Shows" / "two.orv";
  std::ofstream(file, std::ios::binary) << show;
  const fs::path ini = dir_ / "drive_c" / "Dawnex" / "Orvelina" / "Orvi43.ini";
  std::ofstream(ini) << "[LastFile]\nPath=C:\\Shows\\two.orv\n";

  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  Launch(display.Name());
  ASSERT_TRUE(WaitLevel(1, 77, 15s));  // the reopened show reaches the interface

  // Ctrl+S writes the show under its held name without a dialog; only the header changes.
  ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "two.orv", "windowfocus", "--sync"}, display.Name()), 0);
  ASSERT_EQ(RunProgram({"xdotool", "key", "ctrl+s"}, display.Name()), 0);
  std::string expected = show;
  const std::string header = "it is DMX512 File Orvelina USB Ver 4.3";
  std::fill(expected.begin(), expected.begin() + 128, '\0');
  std::copy(header.begin(), header.end(), expected.begin());
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (ReadAll(file) != expected && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(ReadAll(file) == expected);

  // The "=" key plays: the next scene (channel 1 at 10) reaches the interface; "-" stops.
  ASSERT_EQ(RunProgram({"xdotool", "key", "equal"}, display.Name()), 0);
  EXPECT_TRUE(WaitLevel(1, static_cast<std::uint8_t>(show[16384 + 256 + 1]), 10s));
  ASSERT_EQ(RunProgram({"xdotool", "key", "minus"}, display.Name()), 0);
  EXPECT_EQ(Terminate(), 0);
  EXPECT_NE(ReadAll(ini).find("Path=C:\\Shows\\two.orv\n"), std::string::npos) << ReadAll(ini);

  // The next start reopens the show the exit wrote into the settings file.
  fs::remove(dir_ / "sim" / "frames");
  Launch();
  EXPECT_TRUE(WaitLevel(1, 77, 15s));
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(ConsoleProcess, WithoutItsFolderTheConsoleStillEndsOnOneSignal) {
  // The start-up's file steps fail with an error box that nobody answers; one signal ends it.
  fs::remove_all(dir_ / "drive_c" / "Dawnex");
  Launch();
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(ConsoleProcess, OneSignalEndsItWhilePlayingAndWithADialogOpenAndKeepsTheShow) {
  // A show of two scenes, channel 1 at 77 then 10, remembered in the settings with a conveyor slot.
  std::string show(81920, '\0');
  show[132] = 1;
  show[133] = 10;  // 100 ms a scene
  for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);
  show[16384 + 1] = 77;
  show[16384 + 256 + 1] = 10;
  fs::create_directories(dir_ / "drive_c" / "Shows");
  std::ofstream(dir_ / "drive_c" / "Shows" / "sig.orv", std::ios::binary) << show;
  const std::string settings = "[Konveir]\nFile02=C:\\Shows\\sig.orv\n[LastFile]\nPath=C:\\Shows\\sig.orv\n";
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

  // "=" plays, or Ctrl+O opens the Open dialog; then one SIGTERM.
  for (const char* keys : {"equal", "ctrl+o"}) {
    SCOPED_TRACE(keys);
    fs::remove(Folder() / "Orvi43.orv");
    fs::remove(dir_ / "sim" / "frames");
    std::ofstream(Folder() / "Orvi43.ini") << settings;
    Launch(display.Name());
    ASSERT_TRUE(WaitLevel(1, 77, 15s));
    ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "sig.orv", "windowfocus", "--sync"}, display.Name()), 0);
    ASSERT_EQ(RunProgram({"xdotool", "key", keys}, display.Name()), 0);
    if (std::string(keys) == "equal") {
      ASSERT_TRUE(WaitLevel(1, 10, 10s));  // the next scene went out: it plays
    } else {
      ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "^Open$"}, display.Name()), 0);
    }
    EXPECT_EQ(Terminate(), 0);

    // The autosave file holds the show as it stood (only the current scene moves while playing).
    std::string saved = ReadAll(Folder() / "Orvi43.orv");
    ASSERT_EQ(saved.size(), show.size());
    saved[131] = show[131];
    EXPECT_TRUE(saved == show);
    const std::string ini = ReadAll(Folder() / "Orvi43.ini");
    EXPECT_NE(ini.find("File02=C:\\Shows\\sig.orv\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Path=C:\\Shows\\sig.orv\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Coder=C:\\DAWNEX\\ORVELINA\\Orvi43.ovc\n"), std::string::npos) << ini;  // written, not kept
  }
}

TEST_F(ConsoleProcess, AKeyHeldOnTheKeyboardKeepsItsPictureInEveryFrameUntilItsRelease) {
  // A show whose picture 0 (key 1) puts channel 4 at 90; the settings file reopens it.
  std::string show(81920, '\0');
  const std::string header = "it is DMX512 File Orvelina USB Ver 4.3";
  std::copy(header.begin(), header.end(), show.begin());
  show[132] = 1;
  show[133] = 44;
  std::fill(show.begin() + 256, show.begin() + 512, static_cast<char>(255));
  show[4608 + 4] = 1;
  show[4608 + 256 + 4] = 90;
  std::ofstream(dir_ / "drive_c" / "held.orv", std::ios::binary) << show;
  std::ofstream(dir_ / "drive_c" / "Dawnex" / "Orvelina" / "Orvi43.ini") << "[LastFile]\nPath=C:\\held.orv\n";

  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  Launch(display.Name());
  ASSERT_TRUE(WaitLevel(4, 0, 15s));
  ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "held.orv", "windowfocus", "--sync"}, display.Name()), 0);
  // Held for two seconds, the X server repeats the key as release/press pairs.
  ASSERT_EQ(RunProgram({"xdotool", "keydown", "1"}, display.Name()), 0);
  ASSERT_TRUE(WaitLevel(4, 90, 10s));
  std::this_thread::sleep_for(2s);
  const auto releasedAt = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  ASSERT_EQ(RunProgram({"xdotool", "keyup", "1"}, display.Name()), 0);
  EXPECT_TRUE(WaitLevel(4, 0, 10s));
  EXPECT_EQ(Terminate(), 0);

  const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
  auto frame = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.bytes[2 + 4] == 90; });
  ASSERT_NE(frame, frames.end());
  int held = 0;
  for (; frame != frames.end() && frame->time_ns < releasedAt; ++frame, ++held)
    ASSERT_EQ(frame->bytes[2 + 4], 90) << "frame " << held << " of the hold dropped the picture";
  EXPECT_GE(held, 30);
}
