// Starts the built console with the simulated interface and reads what reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "fifo_trap.h"
#include "sim_frames.h"
#include "virtual_display.h"
#include "x_keyboard.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs a program with an argument list and the given display; its exit status (ended after 30 s).
int RunProgram(const std::vector<std::string>& args, const std::string& display) {
  return testenv::RunBounded(args, display);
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
  // `folder`: the console's current folder when given. `fileSizeLimit`: bytes a file may grow to
  // (ulimit -f), 0 for none. `errors`: a file for the console's error output, none to keep it on
  // the test's. `args`: the console's arguments.
  void Launch(const std::string& display = {}, const fs::path& folder = {}, rlim_t fileSizeLimit = 0,
              const fs::path& errors = {}, const std::vector<std::string>& args = {}) {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
      if (!errors.empty()) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, 2);
      }
      if (fileSizeLimit > 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
      }
      if (display.empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
      } else {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", display.c_str(), 1);
      }
      setenv("ORVI_D2XX_SIM", (dir_ / "sim").c_str(), 1);
      setenv("ORVI_DRIVE_C", (dir_ / "drive_c").c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(ORVI43_EXE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(ORVI43_EXE, argv.data());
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
  // Waits until the console has come as far as its main window's start-up: it has asked the
  // driver for the device list (its signal handlers are in place before that).
  bool WaitStarted(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (ReadAll(dir_ / "sim" / "calls").find("FT_ListDevices") != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // One SIGTERM ends the console, whatever it is doing, with no dialog: its exit status, or -1
  // when it has not ended within 2 s.
  int Terminate() {
    ::kill(pid_, SIGTERM);
    return WaitExit(2s);
  }
  // A crash or a power cut: the console ends with no step of its own.
  void Kill() {
    ::kill(pid_, SIGKILL);
    EXPECT_EQ(WaitExit(10s), 128 + SIGKILL);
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
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  Launch(display.Name());
  ASSERT_TRUE(WaitStarted(60s)) << "the console did not reach its start-up";
  // The error box is open (titled with the program's name alone) before the signal comes.
  ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Orvelina 4\\.3$"}, display.Name()), 0);
  EXPECT_EQ(Terminate(), 0);
}

// SIGTERM, SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed) each end it at once,
// with the show as it stands in the autosave file.
TEST_F(ConsoleProcess, EachEndingSignalEndsItAndKeepsTheShow) {
  std::string show(81920, '\0');
  for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);  // levels jump
  show[16384 + 1] = 66;
  fs::create_directories(dir_ / "drive_c" / "Shows");
  std::ofstream(dir_ / "drive_c" / "Shows" / "hup.orv", std::ios::binary) << show;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(Folder() / "Orvi43.orv");
    fs::remove(dir_ / "sim" / "frames");
    std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=C:\\Shows\\hup.orv\n";
    Launch();
    ASSERT_TRUE(WaitLevel(1, 66, 30s));  // the show is loaded and plays to the interface
    ::kill(pid_, sig);
    EXPECT_EQ(WaitExit(2s), 0);
    EXPECT_EQ(ReadAll(Folder() / "Orvi43.orv").substr(16384, 2), show.substr(16384, 2));
  }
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

  // "=" plays, or Ctrl+O opens the open dialog ("Открыть"); then one SIGTERM.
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
      ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "^Открыть$"}, display.Name()), 0);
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

namespace {

// What a program writes to its standard output, run with the display.
std::string ProgramOutput(const std::string& command, const std::string& display) {
  std::string out;
  if (FILE* p = ::popen(("DISPLAY=" + display + " " + testenv::Bounded(command)).c_str(), "r")) {
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::uint64_t NowNs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The console on a display with a keyboard layout of its own, typed on by keycode.
class ConsoleKeys : public ConsoleProcess {
 protected:
  static constexpr int PictureChannel = 30;  // picture k lights channel 30 + k at level 100 + k
  static constexpr int StartCodePicture = 2;   // key "3": also the start code, at 0x55

  static constexpr int SlotChannel = 2;    // slot n's show holds channel 2 at 100 + n
  // keys.orv: two scenes (channel 1 at 77 first), jump fades, the sixteen pictures; conveyor slot n
  // holds slotNN.orv, the same show with channel 2 at 100 + n. The settings reopen keys.orv.
  void WriteShows() {
    std::string show(81920, '\0');
    show[132] = 1;
    show[133] = 44;
    std::fill(show.begin() + 256, show.begin() + 512, static_cast<char>(255));
    show[16384 + 1] = 77;
    for (int k = 0; k < 16; ++k) {
      show[std::size_t(4608 + 512 * k + PictureChannel + k)] = 1;
      show[std::size_t(4608 + 512 * k + 256 + PictureChannel + k)] = static_cast<char>(100 + k);
    }
    show[4608 + 512 * StartCodePicture] = 1;
    show[4608 + 512 * StartCodePicture + 256] = 0x55;
    std::ofstream(dir_ / "drive_c" / "keys.orv", std::ios::binary) << show;
    std::string ini = "[Konveir]\n";
    for (int n = 1; n <= 20; ++n) {
      const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
      std::string slot = show;
      slot[16384 + SlotChannel] = static_cast<char>(100 + n);
      std::ofstream(dir_ / "drive_c" / ("slot" + number + ".orv"), std::ios::binary) << slot;
      ini += "File" + number + "=C:\\slot" + number + ".orv\n";
    }
    ini += "[LastFile]\nPath=C:\\keys.orv\n";
    std::ofstream(Folder() / "Orvi43.ini") << ini;
  }
  // The console's mapped windows.
  std::vector<std::string> Windows(const std::string& display) const {
    return Lines(ProgramOutput("xdotool search --onlyvisible --pid " + std::to_string(pid_), display));
  }
  // Waits until the console shows `count` windows.
  bool WaitWindows(const std::string& display, std::size_t count,
                   std::chrono::milliseconds limit = 10s) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Windows(display).size() == count) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The console's mapped windows whose name matches `pattern`.
  static std::vector<std::string> Named(const std::string& display, const std::string& pattern) {
    return Lines(ProgramOutput("xdotool search --onlyvisible --name '" + pattern + "'", display));
  }
  static bool Focus(const std::string& window, const std::string& display) {
    return RunProgram({"xdotool", "windowfocus", "--sync", window}, display) == 0;
  }
  // Escape in the window the console opened, until only the main window is left: a slow console
  // (a sanitizer build) maps a dialog before the dialog takes the keyboard.
  bool EscapeToMain(const std::string& display, XKeyboard& keys) const {
    for (int attempt = 0; attempt < 5; ++attempt) {
      for (const std::string& w : Windows(display))
        if (w != main_) Focus(w, display);
      keys.Chord({XKeyboard::Escape});
      if (WaitWindows(display, 1, 4s)) return true;
    }
    return false;
  }
  // The last scene as a save writes it.
  int SavedLastScene() const { return static_cast<unsigned char>(ReadAll(dir_ / "drive_c" / "keys.orv")[132]); }
  bool WaitSaved(int lastScene) const {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      const std::string f = ReadAll(dir_ / "drive_c" / "keys.orv");
      if (f.size() == 81920 && f.compare(0, 12, "it is DMX512") == 0 && SavedLastScene() == lastScene) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // Sets the layout on the display before the console starts (the keyboard connection keeps the
  // server from resetting it) and starts the console with the keyboard there.
  void StartOn(const std::string& display, XKeyboard& keys, const char* layout, int group) {
    WriteShows();
    ASSERT_EQ(RunProgram({"setxkbmap", "-layout", layout}, display), 0);
    keys.LockGroup(group);
    ASSERT_EQ(keys.Group(), group);
    Launch(display);
    ASSERT_TRUE(WaitLevel(1, 77, 15s));
    main_ = Lines(ProgramOutput("xdotool search --sync --onlyvisible --name keys.orv", display)).at(0);
    ASSERT_TRUE(Focus(main_, display));
  }
  std::string main_;
};

// A keyboard layout the console is typed on, and the X keycodes of the keys that bear a letter
// where a US keyboard has another: on a German keyboard Y and Z change places, on a French one A
// and Q, Z and W, and M sits right of L. A Russian keyboard bears the US letters beside its own.
struct Layout {
  const char* name;
  int group;
  std::map<char, unsigned> moved;
  std::vector<unsigned> nothing;  // keys of no action on this layout, the keypad digits aside

  unsigned Labelled(char letter) const {
    const auto m = moved.find(letter);
    return m != moved.end() ? m->second : XKeyboard::UsLetter(letter);
  }
  std::string Trace() const { return std::string(name) + " group " + std::to_string(group); }
};

const Layout kLayouts[] = {
    {"de", 0, {{'Y', 52}, {'Z', 29}}, {34, 47, 48}},                             // Ü, Ö, Ä
    {"fr", 0, {{'A', 24}, {'Q', 38}, {'Z', 25}, {'W', 52}, {'M', 47}}, {58, 34}},  // ",", dead ^
    {"ru", 0, {}, {47, 51}},                                                     // Ж, Б
    {"us,ru", 0, {}, {47, 51}},                                                  // ";", ","
    {"us,ru", 1, {}, {47, 51}},
};

}  // namespace

TEST_F(ConsoleKeys, EveryMenuShortcutRunsItsCommandOnceOnEveryLayoutAndGroupAndNothingElse) {
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  XKeyboard keys(display.Name());
  ASSERT_TRUE(keys.Connected());
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.Trace());
    fs::remove(dir_ / "sim" / "frames");
    StartOn(display.Name(), keys, l.name, l.group);
    const std::string& d = display.Name();
    using K = XKeyboard;
    // The keys labelled with the shortcuts' letters.
    const unsigned S = l.Labelled('S'), C = l.Labelled('C'), V = l.Labelled('V'), N = l.Labelled('N'),
                   O = l.Labelled('O'), A = l.Labelled('A'), Q = l.Labelled('Q');

    keys.Chord({K::Ctrl, S});  // saved under the held name
    ASSERT_TRUE(WaitSaved(1));
    keys.Chord({K::Ctrl, K::Insert});  // one scene more
    keys.Chord({K::Ctrl, S});
    EXPECT_TRUE(WaitSaved(2));
    keys.Chord({K::Ctrl, K::Delete});  // one scene less
    keys.Chord({K::Ctrl, S});
    EXPECT_TRUE(WaitSaved(1));
    keys.Chord({K::Ctrl, C});
    keys.Chord({K::Ctrl, V});
    // Ctrl+N asks whether to clear the show, Ctrl+O opens the open dialog ("Открыть"), Ctrl+A the
    // scanner window: one window each. Escape answers No and closes the dialog.
    keys.Chord({K::Ctrl, N});
    EXPECT_TRUE(WaitWindows(d, 2));
    EXPECT_TRUE(EscapeToMain(d, keys));
    ASSERT_TRUE(Focus(main_, d));
    keys.Chord({K::Ctrl, O});
    EXPECT_TRUE(WaitWindows(d, 2));
    EXPECT_EQ(Named(d, "^Открыть$").size(), 1u);
    EXPECT_TRUE(EscapeToMain(d, keys));
    ASSERT_TRUE(Focus(main_, d));
    keys.Chord({K::Ctrl, A});
    EXPECT_TRUE(WaitWindows(d, 2));
    EXPECT_TRUE(Named(d, "^Сохранить как$").empty()) << "Ctrl+A began the shut-down";
    ASSERT_TRUE(Focus(main_, d));
    // Ctrl+Q closes the window: the shut-down offers its Save dialog.
    keys.Chord({K::Ctrl, Q});
    EXPECT_TRUE(WaitWindows(d, 3));
    EXPECT_EQ(Named(d, "^Сохранить как$").size(), 1u);
    EXPECT_EQ(Terminate(), 0);

    // No letter reached the keyboard map: no picture, no conveyor load.
    const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
    ASSERT_FALSE(frames.empty());
    for (const auto& f : frames) {
      for (int k = 0; k < 16; ++k) ASSERT_EQ(f.bytes[std::size_t(2 + PictureChannel + k)], 0) << "picture " << k;
      ASSERT_EQ(f.bytes[2 + 2], 0) << "a conveyor slot loaded its show";
    }
  }
}

namespace {

// What a frame shows of the keyboard map: the pictures it holds (a bit each) and the conveyor
// slot whose show it plays (0 for keys.orv).
struct MapState {
  unsigned pictures = 0;
  int slot = 0;
  bool operator==(const MapState&) const = default;
};

std::string Describe(const std::vector<MapState>& states) {
  std::string text;
  for (const MapState& m : states)
    text += "[pictures " + std::to_string(m.pictures) + " slot " + std::to_string(m.slot) + "] ";
  return text;
}

}  // namespace

// Every key of the map, typed by keycode: the digits 1..8 of the main row (French gives them only
// with Shift), Space, and the keys labelled Z..M and Q..L hold their pictures and call their slots;
// the keypad digits and the keys a layout makes no letter do nothing. Each frame's state is read
// back: the states follow one another exactly as the keys ask, so no key acted twice or as another.
TEST_F(ConsoleKeys, EveryKeyOfTheMapActsByItsLabelOnceOnEveryLayoutAndGroupAndNothingElse) {
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  XKeyboard keys(display.Name());
  ASSERT_TRUE(keys.Connected());
  const auto stateOf = [](const simd2xx::SimFrame& f) {
    MapState m;
    for (int k = 0; k < 16; ++k)
      if (f.bytes[std::size_t(2 + PictureChannel + k)] != 0) m.pictures |= 1u << k;
    m.slot = f.bytes[2 + SlotChannel] == 0 ? 0 : f.bytes[2 + SlotChannel] - 100;
    return m;
  };
  const auto waitState = [&](const MapState& want) {
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
      if (!frames.empty() && stateOf(frames.back()) == want) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  };
  const unsigned keypadDigits[] = {87, 88, 89, 83, 84, 85, 79, 80, 90};
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.Trace());
    fs::remove(dir_ / "sim" / "frames");
    StartOn(display.Name(), keys, l.name, l.group);
    struct Press {
      unsigned keycode;
      int picture;  // held while the key is down, -1 for none
      int slot;     // called, 0 for none
    };
    std::vector<Press> presses;
    for (unsigned code : keypadDigits) presses.push_back({code, -1, 0});
    for (int d = 1; d <= 8; ++d) presses.push_back({9u + static_cast<unsigned>(d), d - 1, 0});
    presses.push_back({65, 8, 0});  // Space
    const std::string pictures = "ZXCVBNM", slots = "QWERTYUIOPASDFGHJKL";
    for (std::size_t n = 0; n < pictures.size(); ++n) presses.push_back({l.Labelled(pictures[n]), 9 + int(n), 0});
    for (unsigned code : l.nothing) presses.push_back({code, -1, 0});
    for (std::size_t n = 0; n < slots.size(); ++n) presses.push_back({l.Labelled(slots[n]), -1, 1 + int(n)});
    // One key more after the last slot, so that what that slot's key did is seen before the end.
    presses.push_back({l.Labelled('Z'), 9, 0});

    std::vector<MapState> expected{{}};
    MapState now;
    for (const Press& p : presses) {
      SCOPED_TRACE("keycode " + std::to_string(p.keycode));
      keys.Down(p.keycode);
      if (p.slot > 0) now.slot = p.slot;
      if (p.picture >= 0) now.pictures = 1u << p.picture;
      if (p.picture >= 0 || p.slot > 0) {
        expected.push_back(now);
        ASSERT_TRUE(waitState(now)) << Describe({now});
      }
      keys.Up(p.keycode);
      if (p.picture >= 0) {
        now.pictures = 0;
        expected.push_back(now);
        ASSERT_TRUE(waitState(now)) << Describe({now});
      }
    }
    EXPECT_EQ(Terminate(), 0);
    std::vector<MapState> seen;
    for (const auto& f : simd2xx::ReadSimFrames(dir_ / "sim"))
      if (seen.empty() || !(seen.back() == stateOf(f))) seen.push_back(stateOf(f));
    EXPECT_EQ(Describe(seen), Describe(expected));
  }
}

// A key means at its release what it meant at its press: on a US and German keyboard the US Z is Y
// in the German group, and a picture held in the US group goes off when its key is released
// after the switch.
TEST_F(ConsoleKeys, APictureKeyReleasedAfterTheLayoutGroupChangedReleasesItsPicture) {
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  XKeyboard keys(display.Name());
  ASSERT_TRUE(keys.Connected());
  StartOn(display.Name(), keys, "us,de", 0);
  constexpr unsigned UsZ = 52;
  keys.Down(UsZ);
  ASSERT_TRUE(WaitLevel(PictureChannel + 9, 109, 10s));
  keys.LockGroup(1);
  ASSERT_EQ(keys.Group(), 1);
  keys.Up(UsZ);
  EXPECT_TRUE(WaitLevel(PictureChannel + 9, 0, 10s));
  // Pressed again, in the German group, the key is Y: conveyor slot 6, and picture 9 stays off.
  keys.Chord({UsZ});
  EXPECT_TRUE(WaitLevel(SlotChannel, 106, 10s));
  EXPECT_EQ(Terminate(), 0);
  const auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().bytes[2 + PictureChannel + 9], 0);
}

TEST_F(ConsoleKeys, APictureKeyReleasedInAnotherWindowAndTheStartCodeGoBackAtOnce) {
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  XKeyboard keys(display.Name());
  ASSERT_TRUE(keys.Connected());
  StartOn(display.Name(), keys, "ru", 0);
  const std::string& d = display.Name();
  using K = XKeyboard;
  const auto slot = [](const simd2xx::SimFrame& f, int s) { return f.bytes[std::size_t(2 + s)]; };

  // The start-code picture, pressed and released: slot 0 is back in the frame whose channels are.
  keys.Down(K::Digit3);
  ASSERT_TRUE(WaitLevel(0, 0x55, 10s));
  const std::uint64_t released = NowNs();
  keys.Up(K::Digit3);
  ASSERT_TRUE(WaitLevel(PictureChannel + StartCodePicture, 0, 10s));
  auto frames = simd2xx::ReadSimFrames(dir_ / "sim");
  auto back = std::find_if(frames.begin(), frames.end(), [&](const auto& f) {
    return f.time_ns > released && slot(f, PictureChannel + StartCodePicture) == 0;
  });
  ASSERT_NE(back, frames.end());
  for (auto f = back; f != frames.end(); ++f) EXPECT_EQ(slot(*f, 0), 0) << "frame " << (f - frames.begin());

  // Picture 1 (key "2") held while the keyboard moves to the scanner window, released there.
  keys.Chord({K::Ctrl, K::UsLetter('A')});
  ASSERT_TRUE(WaitWindows(d, 2));
  std::string scanner;
  for (const std::string& w : Windows(d))
    if (w != main_) scanner = w;
  ASSERT_TRUE(Focus(main_, d));
  keys.Down(K::Digit2);
  ASSERT_TRUE(WaitLevel(PictureChannel + 1, 101, 10s));
  // The picture goes off when the keyboard leaves the main window, and at the latest 100 ms after
  // the release there.
  const std::uint64_t moved = NowNs();
  ASSERT_TRUE(Focus(scanner, d));
  const std::uint64_t up = NowNs();
  keys.Up(K::Digit2);
  for (const auto end = std::chrono::steady_clock::now() + 10s;;) {
    frames = simd2xx::ReadSimFrames(dir_ / "sim");
    back = std::find_if(frames.begin(), frames.end(),
                        [&](const auto& f) { return f.time_ns > moved && slot(f, PictureChannel + 1) == 0; });
    if (back != frames.end() || std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(back, frames.end());
  EXPECT_LT(back->time_ns, up + 100'000'000u);
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(ConsoleProcess, MarkupInTheInterfaceTextsAndTheChannelNamesOpensNothingAndOneSignalEndsIt) {
  // The description and the odd channels' names name a FIFO in the console's folder, the serial
  // /dev/zero; the even names and the show's file name hold other markup.
  FifoTrap fifo(dir_ / "fifo");
  std::ofstream(dir_ / "sim" / "devices") << "<img src=/dev/zero>\t<img src=fifo> <b>USB</b>\n";
  std::string show(81920, '\0');
  show[132] = 1;
  show[133] = 44;
  std::fill(show.begin() + 256, show.begin() + 512, static_cast<char>(255));
  for (int c = 1; c <= 255; ++c) {
    const std::string name = c % 2 ? "<img src=fifo>" : "<b>x</b>";
    std::copy(name.begin(), name.end(), show.begin() + 512 + 16 * c);
  }
  show[16384 + 1] = 77;
  std::ofstream(dir_ / "<i>show.orv", std::ios::binary) << show;
  std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=" << (dir_ / "<i>show.orv").string() << "\n";

  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  Launch(display.Name(), dir_);
  ASSERT_TRUE(WaitLevel(1, 77, 15s));
  ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "<i>show[.]orv$", "windowfocus", "--sync"}, display.Name()), 0);
  // Each page that shows a channel name or an interface text in turn (the tabs of the main
  // window's left page set: graph, beam editor, automats, options, recoding table), then the
  // blackout key twice: once its frames went out, the console had handled the click before it.
  for (const int x : {150, 269, 479, 555, 633}) {
    SCOPED_TRACE(x);
    ASSERT_EQ(RunProgram({"xdotool", "search", "--name", "<i>show[.]orv$", "mousemove", "--window", "%1",
                          std::to_string(x), "80", "click", "1"}, display.Name()), 0);
    ASSERT_EQ(RunProgram({"xdotool", "key", "0"}, display.Name()), 0);
    ASSERT_TRUE(WaitLevel(1, 0, 10s));
    ASSERT_EQ(RunProgram({"xdotool", "key", "0"}, display.Name()), 0);
    ASSERT_TRUE(WaitLevel(1, 77, 10s));
    EXPECT_FALSE(fifo.ReaderSeen()) << "a text was read as markup and its picture opened";
  }
  EXPECT_EQ(Terminate(), 0);
}

namespace {

// A show of two scenes, channel 1 at 77 then 10, the second one current, jump fades and no names,
// at drive C's "Shows\own.orv" and remembered in the settings.
std::string TwoSceneShow() {
  std::string show(81920, '\0');
  show[131] = 1;
  show[132] = 1;
  show[133] = 44;
  for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);
  show[16384 + 1] = 77;
  show[16384 + 256 + 1] = 10;
  return show;
}

// The names in `folder` that a write leaves behind while it runs.
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) names.push_back(e.path().filename().string());
  return names;
}

class ShowOnDisk : public ConsoleProcess {
 protected:
  void SetUp() override {
    ConsoleProcess::SetUp();
    fs::create_directories(dir_ / "drive_c" / "Shows");
    own_ = dir_ / "drive_c" / "Shows" / "own.orv";
    std::ofstream(own_, std::ios::binary) << show_;
    std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=C:\\Shows\\own.orv\n";
  }
  // xdotool on the display; true when it succeeded within 20 s (a window waited for that never
  // comes fails the test instead of hanging it).
  bool Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> all{"timeout", "20", "xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all, display_.Name()) == 0;
  }
  // The console's window has the keyboard, then `keys` are pressed.
  bool Keys(const std::string& keys) {
    return Xdo({"search", "--sync", "--onlyvisible", "--name", "own.orv", "windowfocus", "--sync"}) && Xdo({"key", keys});
  }
  // A message box is up (its title is the application's name alone).
  bool BoxUp() { return Xdo({"search", "--sync", "--onlyvisible", "--name", "^Orvelina 4.3$"}); }
  fs::path Autosave() const { return Folder() / "Orvi43.orv"; }
  fs::path Mark() const { return Folder() / "Orvi43.unsaved"; }

  VirtualDisplay display_;
  const std::string show_ = TwoSceneShow();
  fs::path own_;
};

}  // namespace

TEST_F(ShowOnDisk, ASavePastTheFileSizeLimitSaysDiskFullLeavesNoTemporaryFileAndTheConsoleRunsOn) {
  ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
  // No interface, so the simulated one writes no frames that would meet the limit first.
  fs::remove(dir_ / "sim" / "devices");
  const fs::path errors = dir_ / "console.err";
  Launch(display_.Name(), {}, 40000, errors);
  ASSERT_TRUE(Keys("ctrl+p"));  // an edit: the previous scene copied into the current one
  ASSERT_TRUE(Keys("ctrl+s"));
  ASSERT_TRUE(BoxUp());  // the error box (its text cannot be read from outside; the log below names it)
  EXPECT_TRUE(ReadAll(own_) == show_);
  EXPECT_EQ(TemporaryFiles(own_.parent_path()), std::vector<std::string>{});
  ASSERT_TRUE(Xdo({"search", "--sync", "--onlyvisible", "--name", "^Orvelina 4.3$", "windowfocus", "--sync"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));

  // Still running: the save again gives the box again, and one signal ends it as ever; the
  // signal's autosave meets the limit too and says why in the log.
  ASSERT_TRUE(Keys("ctrl+s"));
  EXPECT_TRUE(BoxUp());
  EXPECT_EQ(Terminate(), 0);
  EXPECT_TRUE(ReadAll(own_) == show_);
  EXPECT_EQ(TemporaryFiles(own_.parent_path()), std::vector<std::string>{});
  EXPECT_EQ(TemporaryFiles(Folder()), std::vector<std::string>{});
  EXPECT_NE(ReadAll(errors).find("autosave: Disk full: \"" + Autosave().string() + "\""), std::string::npos)
      << ReadAll(errors);
}

TEST_F(ShowOnDisk, AnEditKeptByASignalComesBackAtTheNextStartAndStaysKeptUntilItIsSaved) {
  ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
  Launch(display_.Name());
  ASSERT_TRUE(WaitLevel(1, 10, 15s));
  ASSERT_TRUE(Keys("ctrl+p"));  // scene 2 takes scene 1's levels
  ASSERT_TRUE(WaitLevel(1, 77, 10s));
  EXPECT_EQ(Terminate(), 0);
  EXPECT_EQ(ReadAll(Autosave()).at(16384 + 256 + 1), 77);
  EXPECT_TRUE(ReadAll(own_) == show_);

  // The next start brings the edit back (its own file would give 10), under the show's own name.
  fs::remove(dir_ / "sim" / "frames");
  Launch(display_.Name());
  ASSERT_TRUE(WaitLevel(1, 77, 15s));
  EXPECT_TRUE(Xdo({"search", "--onlyvisible", "--name", "own.orv"}));
  EXPECT_EQ(Terminate(), 0);
  EXPECT_EQ(ReadAll(Autosave()).at(16384 + 256 + 1), 77) << "a second signal keeps it";

  // Once more, and Ctrl+S writes it to its own file; after that nothing is kept.
  fs::remove(dir_ / "sim" / "frames");
  Launch(display_.Name());
  ASSERT_TRUE(WaitLevel(1, 77, 15s));
  ASSERT_TRUE(Keys("ctrl+s"));
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (ReadAll(own_).at(16384 + 256 + 1) != 77 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ReadAll(own_).at(16384 + 256 + 1), 77);
  EXPECT_EQ(Terminate(), 0);
  EXPECT_FALSE(fs::exists(Mark()));
}

TEST_F(ShowOnDisk, ASignalWhileAStartUpBoxIsUpKeepsTheAutosaveByteForByte) {
  ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
  std::string autosave(81920, '\0');
  for (std::size_t i = 0; i < autosave.size(); ++i) autosave[i] = static_cast<char>(i * 13 + 5);
  std::ofstream(Autosave(), std::ios::binary) << autosave;
  std::ofstream(own_, std::ios::binary) << show_.substr(0, 1000);  // the reopen fails with a box
  const std::string ini = ReadAll(Folder() / "Orvi43.ini");
  Launch(display_.Name());
  ASSERT_TRUE(BoxUp());
  EXPECT_EQ(Terminate(), 0);
  EXPECT_TRUE(ReadAll(Autosave()) == autosave);
  EXPECT_EQ(ReadAll(Folder() / "Orvi43.ini"), ini);
  EXPECT_FALSE(fs::exists(Mark()));
}

// Edit, SIGTERM, restart, SIGKILL, restart: the edit and the hint picture chosen before the first
// signal are there, and the show's own file was never written.
TEST_F(ShowOnDisk, AnEditAndAHintPictureOutliveASignalAndThenACrashOfTheNextSession) {
  ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
  const auto hintOfChannel1 = [this] { return static_cast<int>(static_cast<unsigned char>(ReadAll(Folder() / "Orvi43.col").at(3584 + 1))); };
  Launch(display_.Name());
  ASSERT_TRUE(WaitLevel(1, 10, 15s));
  // "Цвет канала", then three steps of the bar "Картинка": channel 1 takes hint picture 3.
  ASSERT_TRUE(Xdo({"search", "--sync", "--onlyvisible", "--name", "own.orv", "mousemove", "--window", "%1", "1019",
                   "350", "click", "1", "mousemove", "--window", "%1", "1200", "399", "click", "--repeat", "3",
                   "--delay", "150", "1"}));
  ASSERT_TRUE(Keys("ctrl+p"));  // scene 2 takes scene 1's levels; its frames say the clicks are done
  ASSERT_TRUE(WaitLevel(1, 77, 10s));
  EXPECT_EQ(Terminate(), 0);
  EXPECT_EQ(hintOfChannel1(), 3);

  fs::remove(dir_ / "sim" / "frames");
  Launch(display_.Name());
  ASSERT_TRUE(WaitLevel(1, 77, 15s));
  Kill();
  EXPECT_TRUE(fs::exists(Mark()));

  fs::remove(dir_ / "sim" / "frames");
  Launch(display_.Name());
  EXPECT_TRUE(WaitLevel(1, 77, 15s)) << "the edit is back";
  EXPECT_EQ(Terminate(), 0);
  EXPECT_EQ(hintOfChannel1(), 3) << "loaded at the start and written back by the signal";
  EXPECT_TRUE(ReadAll(own_) == show_);
  EXPECT_TRUE(fs::exists(Mark()));
}

// `orvi43.exe FILE`, as the file association and the menu entry start it: a host path (relative
// to the console's folder) or a file:// URI opens in place of the remembered show, and the
// settings remember it; a missing one leaves the remembered show.
TEST_F(ConsoleProcess, AShowNamedOnTheCommandLineOpensInPlaceOfTheRememberedOne) {
  std::string remembered = TwoSceneShow();
  remembered[131] = 0;  // channel 1 at 77
  std::string named = remembered;
  named[16384 + 1] = 44;
  const fs::path folder = dir_ / "шоу и свет";
  fs::create_directories(folder);
  std::ofstream(dir_ / "drive_c" / "remembered.orv", std::ios::binary) << remembered;
  std::ofstream(folder / "named 1.orv", std::ios::binary) << named;
  struct Case {
    const char* what;
    std::string argument;
    int level;
    std::string held;  // the settings' Path afterwards
  };
  const Case cases[] = {
      {"a relative path", "named 1.orv", 44, (folder / "named 1.orv").string()},
      {"a file URI", "file://" + dir_.string() + "/%D1%88%D0%BE%D1%83%20%D0%B8%20%D1%81%D0%B2%D0%B5%D1%82/named%201.orv",
       44, (folder / "named 1.orv").string()},
      {"a missing file", "gone.orv", 77, "C:\\remembered.orv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=C:\\remembered.orv\n";
    fs::remove(dir_ / "sim" / "frames");
    Launch({}, folder, 0, {}, {c.argument});
    EXPECT_TRUE(WaitLevel(1, c.level, 15s));
    EXPECT_EQ(Terminate(), 0);
    const std::string ini = ReadAll(Folder() / "Orvi43.ini");
    EXPECT_NE(ini.find("Path=" + c.held + "\n"), std::string::npos) << ini;
  }
}
