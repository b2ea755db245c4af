// The built console sending to a private olad: what the simulated USB interface gets reaches
// universe 1, the console finds olad again after a restart while the USB frames keep their period,
// and without olad (or with a bad [OLA] value) it plays to USB as before and says so once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "private_olad.h"
#include "sim_frames.h"
#include "virtual_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using olatest::Clock;

namespace {

constexpr int SceneCount = 8;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program with the display; its exit status (it must end within 30 s).
int RunProgram(std::vector<std::string> args, const std::string& display) {
  args.insert(args.begin(), {"timeout", "-s", "KILL", "30"});
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Slots 1..512 of a frame of the simulated interface (its start code and framing taken off).
std::vector<std::uint8_t> Unframe(const std::vector<std::uint8_t>& f) {
  std::vector<std::uint8_t> line;
  for (std::size_t i = 2; i + 4 < f.size(); ++i) {
    line.push_back(f[i]);
    if (f[i] == 0xFF) ++i;
  }
  return {line.begin() + 1, line.end()};
}

// How many times `text` stands in `log`.
int Count(const std::string& log, const std::string& text) {
  int n = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

class ConsoleOla : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!olatest::OladInstalled()) GTEST_SKIP() << "olad is not installed (Debian package ola)";
    dir_ = fs::temp_directory_path() / ("orvi-e2e-ola-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sim");
    fs::create_directories(Folder());
    std::ofstream(dir_ / "sim" / "devices") << "E2E0001\tUSB DMX\n";
    // A show of eight scenes, 100 ms each, jump fades: channels 1..4 take new levels every scene.
    std::string show(81920, '\0');
    show[132] = SceneCount - 1;
    show[133] = 10;
    for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);
    for (int s = 0; s < SceneCount; ++s)
      for (int c = 1; c <= 4; ++c) show[16384 + 256 * s + c] = static_cast<char>(20 + s * 25 + c);
    fs::create_directories(dir_ / "drive_c" / "Shows");
    std::ofstream(dir_ / "drive_c" / "Shows" / "ola.orv", std::ios::binary) << show;
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  fs::path Folder() const { return dir_ / "drive_c" / "Dawnex" / "Orvelina"; }
  fs::path Log() const { return dir_ / "console.log"; }
  void Settings(const std::string& ola) {
    std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=C:\\Shows\\ola.orv\n[OLA]\n" << ola;
  }
  // The console on `display`, its messages in Log(), ended by the test's time limit at the latest.
  void Launch(const std::string& display) {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      const int fd = ::open(Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) ::dup2(fd, 2);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("ORVI_D2XX_SIM", (dir_ / "sim").c_str(), 1);
      setenv("ORVI_DRIVE_C", (dir_ / "drive_c").c_str(), 1);
      ::execlp("timeout", "timeout", "-s", "KILL", "170", ORVI43_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // Plays the show with the "=" key.
  void Play(const std::string& display) {
    ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "ola.orv", "windowfocus", "--sync"}, display), 0);
    ASSERT_EQ(RunProgram({"xdotool", "key", "equal"}, display), 0);
  }
  std::vector<simd2xx::SimFrame> UsbFrames() const { return simd2xx::ReadSimFrames(dir_ / "sim"); }
  template <class F>
  bool WaitFor(F done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  // Waits until the USB interface has had frames with `distinct` different contents.
  bool WaitPlaying(std::size_t distinct, Clock::duration limit) {
    return WaitFor([&] {
      std::vector<std::vector<std::uint8_t>> seen;
      for (const auto& f : UsbFrames()) {
        auto line = Unframe(f.bytes);
        if (std::find(seen.begin(), seen.end(), line) == seen.end()) seen.push_back(std::move(line));
      }
      return seen.size() >= distinct;
    }, limit);
  }
  int Terminate() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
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

// Every frame the universe got once the USB interface was open (it opens at the first poll, a
// second after the start; OLA gets the frames from the start) is one the interface got, in the
// same order.
void ExpectSameFramesInOrder(const std::vector<olatest::UniverseListener::Frame>& ola,
                             const std::vector<simd2xx::SimFrame>& usb) {
  ASSERT_FALSE(usb.empty());
  std::vector<std::vector<std::uint8_t>> lines;
  for (const auto& f : usb) lines.push_back(Unframe(f.bytes));
  // A frame that arrived a period after the first write was sent after it.
  const Clock::time_point opened{std::chrono::nanoseconds(usb.front().time_ns) + 50ms};
  std::size_t at = 0;
  int compared = 0;
  for (std::size_t k = 0; k < ola.size(); ++k) {
    if (ola[k].at < opened) continue;
    while (at < lines.size() && lines[at] != ola[k].data) ++at;
    ASSERT_LT(at, lines.size()) << "universe frame " << k << " is no USB frame (or out of order)";
    ++compared;
  }
  EXPECT_GE(compared, 10);
}

// The longest time between two USB frames written between `from` and `to`, in ms.
double LongestGapMs(const std::vector<simd2xx::SimFrame>& usb, Clock::time_point from, Clock::time_point to) {
  const auto ns = [](Clock::time_point t) {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
  };
  double worst = 0;
  for (std::size_t i = 1; i < usb.size(); ++i)
    if (usb[i].time_ns >= ns(from) && usb[i - 1].time_ns <= ns(to))
      worst = std::max(worst, static_cast<double>(usb[i].time_ns - usb[i - 1].time_ns) / 1e6);
  return worst;
}

}  // namespace

TEST_F(ConsoleOla, TheUniverseGetsWhatTheInterfaceGetsAlsoAfterOladWasRestarted) {
  olatest::PrivateOlad olad;
  ASSERT_TRUE(olad.Start()) << "olad did not start; its log: " << ReadAll(olad.Folder() / "olad.log");
  Settings("Universe=1\nPort=" + std::to_string(olad.Port()) + "\n");
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  {
    olatest::UniverseListener listener(olad.Port(), 1);
    ASSERT_TRUE(listener.WaitReady());
    Launch(display.Name());
    ASSERT_TRUE(WaitFor([&] { return !UsbFrames().empty(); }, 20s));
    Play(display.Name());
    ASSERT_TRUE(WaitPlaying(SceneCount, 20s));
    // The universe's frames of the last two seconds of play, against the interface's.
    ASSERT_TRUE(listener.WaitUntil([](const auto& f) { return f.size() >= 60; }, 20s));
    const auto ola = listener.Frames();
    ExpectSameFramesInOrder(ola, UsbFrames());
    std::vector<std::vector<std::uint8_t>> distinct;
    for (const auto& f : ola)
      if (std::find(distinct.begin(), distinct.end(), f.data) == distinct.end()) distinct.push_back(f.data);
    EXPECT_GE(distinct.size(), 4u) << "the universe did not follow the show";
  }
  EXPECT_EQ(Count(ReadAll(Log()), "OLA: вселенная 1, подключено"), 1) << ReadAll(Log());

  // olad killed while the console plays: the status says so, once.
  const auto killed = Clock::now();
  olad.Kill();
  ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(Log()), "OLA: нет связи с olad") == 1; }, 10s)) << ReadAll(Log());
  std::this_thread::sleep_for(1s);  // olad stays away for a while; the console retries meanwhile
  EXPECT_EQ(Count(ReadAll(Log()), "OLA: нет связи с olad"), 1) << ReadAll(Log());

  // Started again: frames reach the universe within a second, and the status says so.
  ASSERT_TRUE(olad.Start());
  const auto back = Clock::now();
  olatest::UniverseListener listener(olad.Port(), 1);
  ASSERT_TRUE(listener.WaitReady());
  ASSERT_TRUE(listener.WaitUntil([](const auto& f) { return f.size() >= 20; }, 20s));
  const auto ola = listener.Frames();
  EXPECT_LT(ola.front().at - back, 1s)
      << std::chrono::duration_cast<std::chrono::milliseconds>(ola.front().at - back).count() << " ms";
  ExpectSameFramesInOrder(ola, UsbFrames());
  ASSERT_TRUE(WaitFor([&] { return Count(ReadAll(Log()), "OLA: вселенная 1, подключено") == 2; }, 10s)) << ReadAll(Log());

  // The USB frames kept their period all the while.
  const auto usb = UsbFrames();
  EXPECT_LE(LongestGapMs(usb, killed, ola.back().at), 100.0);
  EXPECT_EQ(Terminate(), 0);
  EXPECT_NE(ReadAll(Folder() / "Orvi43.ini").find("[OLA]\nUniverse=1\nPort=" + std::to_string(olad.Port()) + "\n"),
            std::string::npos)
      << ReadAll(Folder() / "Orvi43.ini");
}

// Without olad, and with a bad [OLA] value, the console plays to USB as before; the first says
// once that olad is not reached, the second gives its message and keeps the value for the operator.
TEST_F(ConsoleOla, WithoutOladOrWithABadValueItPlaysToUsbAsBefore) {
  const std::string port = std::to_string(olatest::FreePort());
  struct Case {
    std::string ola;
    std::string said;
  } cases[] = {
      {"Universe=1\nPort=" + port + "\n", "OLA: нет связи с olad"},
      {"Universe=70000\nPort=" + port + "\n", "[OLA] Universe=70000"},
  };
  VirtualDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ola);
    fs::remove(dir_ / "sim" / "frames");
    Settings(c.ola);
    Launch(display.Name());
    ASSERT_TRUE(WaitFor([&] { return !UsbFrames().empty(); }, 20s));
    Play(display.Name());
    ASSERT_TRUE(WaitPlaying(SceneCount, 20s));
    // Twenty frames in a row at the period: a loaded machine only delays the moment such a run comes.
    ASSERT_TRUE(WaitFor([&] {
      const auto frames = UsbFrames();
      for (std::size_t i = 19; i < frames.size(); ++i) {
        const double span = static_cast<double>(frames[i].time_ns - frames[i - 19].time_ns) / 1e6;
        if (span > 19 * 45.0 && span < 19 * 55.0) return true;
      }
      return false;
    }, 30s));
    EXPECT_EQ(Count(ReadAll(Log()), c.said), 1) << ReadAll(Log());
    EXPECT_EQ(Terminate(), 0);
    EXPECT_NE(ReadAll(Folder() / "Orvi43.ini").find("[OLA]\n" + c.ola), std::string::npos) << ReadAll(Folder() / "Orvi43.ini");
  }
}
