// The running console under a virtual X display: its CPU use and its frame timing.
//
//   console_rig [--seconds N] [--exe PATH] [--floor PATH] [--keep]
//
// Lays out its own drive C, holding a generated show of 40 scenes at tempo 10 that the settings
// file names (so the console reopens it at start-up), and its own simulated interface; starts Xvfb
// and the console on it, and measures three phases of N seconds (default 20) on the fader page:
//   stopped   the show loaded, not playing
//   playing   after the play key, every scene change moves the faders of the fader page
//   busy      still playing, with the window kept busy: wheel turns over the faders and page switches
// For each phase: the console's CPU per wall second (utime + stime of /proc/PID/stat), that of its
// GUI thread (the main thread's /proc/PID/task/PID/stat) and that of the X server it draws on (the
// rig's own Xvfb, which renders the console's drawing), the widgets' repaints per second (the
// console counts its paint events when ORVI_PAINT_COUNT names a file and reports the count on
// SIGUSR1), the phase's monotonic start and end (to line a profile up with it), and the deviation
// of the frame periods from 50 ms. Then it ends the console with SIGTERM, which needs no answer,
// and measures the floor under "stopped" alike on the same display: bench/rest_floor, the least
// the stopped console must do, from plain parts (--floor names another program); then it ends the
// display. It never waits without a bound: a watchdog ends
// everything, and SIGINT or SIGTERM end the rig and what it started. --keep leaves the work folder.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_timing.h"
#include "sim_frames.h"
#include "virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

volatile sig_atomic_t consolePid = 0;
volatile sig_atomic_t displayPid = 0;

// Ends what the rig started; safe in a signal handler.
void KillChildren() {
  if (consolePid > 0) ::kill(consolePid, SIGKILL);
  if (displayPid > 0) ::kill(displayPid, SIGKILL);
}

void OnSignal(int) {
  KillChildren();
  static const char text[] = "console_rig: stopped by a signal or the watchdog\n";
  [[maybe_unused]] ssize_t n = ::write(2, text, sizeof text - 1);
  ::_exit(1);
}

struct Options {
  double seconds = 20.0;
  std::string exe = ORVI43_EXE;
  std::string floor = REST_FLOOR_EXE;
  bool keep = false;
};

std::optional<Options> ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      const std::optional<double> seconds = bench::ParseSeconds(argv[++i], 600.0);
      if (!seconds) return std::nullopt;
      o.seconds = *seconds;
    } else if (a == "--exe" && i + 1 < argc) {
      o.exe = argv[++i];
    } else if (a == "--floor" && i + 1 < argc) {
      o.floor = argv[++i];
    } else if (a == "--keep") {
      o.keep = true;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// A show of 40 scenes at tempo 10 (a scene every 100 ms) in which every channel changes at every
// scene, with fades of a few steps so the level monitor has moving figures, and named channels.
std::string GeneratedShow() {
  std::string show(81920, '\0');
  const std::string header = "it is DMX512 File Orvelina USB Ver 4.3";
  std::copy(header.begin(), header.end(), show.begin());
  show[131] = 0;   // current scene
  show[132] = 39;  // last scene
  show[133] = 10;  // tempo
  show[138] = 1;   // window colour on, 190 197 190
  show[139] = static_cast<char>(190);
  show[140] = static_cast<char>(197);
  show[141] = static_cast<char>(190);
  for (int c = 1; c < 256; ++c) {
    show[static_cast<std::size_t>(256 + c)] = static_cast<char>(8 + c % 5 * 8);
    const std::string name = "Par " + std::to_string(c);
    std::copy(name.begin(), name.end(), show.begin() + 512 + 16 * c);
  }
  for (int s = 0; s < 40; ++s)
    for (int c = 1; c < 256; ++c)
      show[static_cast<std::size_t>(16384 + 256 * s + c)] = static_cast<char>((c * 37 + s * 101) & 0xFF);
  return show;
}

// Starts a program with DISPLAY set, output to `log` (appended); its pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, const fs::path& log,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for `pid` up to `limit`; its exit status (128 + signal), or -1 when it still runs.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 && errno != EINTR) return -2;
    if (Clock::now() >= end) return -1;
    std::this_thread::sleep_for(10ms);
  }
}

// Runs a tool (xdotool) to its end, killed after `limit`; its exit status or -1.
int Run(const std::vector<std::string>& args, const std::string& display, const fs::path& log,
        std::chrono::milliseconds limit = 5s) {
  const pid_t pid = Spawn(args, display, log);
  if (pid < 0) return -1;
  const int rc = WaitFor(pid, limit);
  if (rc == -1) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return rc;
}

// CPU seconds (user + system) so far of a process, from /proc/PID/stat, or of one of its threads,
// from /proc/PID/task/TID/stat; negative when gone.
double CpuSeconds(pid_t pid, pid_t tid = 0) {
  std::ifstream in("/proc/" + std::to_string(pid) + (tid ? "/task/" + std::to_string(tid) : "") + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string f;
  unsigned long long utime = 0, stime = 0;
  // After the command name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU seconds so far of the threads of the process that carry a given name (e.g. Qt's pooled
// threads, to which the raster engine hands parts of large fills).
double CpuOfThreadsNamed(pid_t pid, const std::string& name) {
  double sum = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "comm");
    std::string comm;
    std::getline(in, comm);
    if (comm == name) sum += std::max(0.0, CpuSeconds(pid, static_cast<pid_t>(std::stol(task.path().filename()))));
  }
  return sum;
}

// CPU seconds so far of each thread of the process, by thread id, with the thread's name.
std::map<pid_t, std::pair<std::string, double>> CpuByThread(pid_t pid) {
  std::map<pid_t, std::pair<std::string, double>> threads;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const auto tid = static_cast<pid_t>(std::stol(task.path().filename()));
    std::ifstream in(task.path() / "comm");
    std::string comm;
    std::getline(in, comm);
    threads[tid] = {comm, std::max(0.0, CpuSeconds(pid, tid))};
  }
  return threads;
}

struct Phase {
  explicit Phase(const char* n) : name(n) {}
  const char* name;
  double wall = 0, cpu = 0, gui = 0, pooled = 0, display = 0;
  double start = 0, end = 0;  // monotonic seconds
  long long paints = -1;      // widget paint events in the phase; -1 when not counted
  std::string otherThreads;   // the threads besides the GUI thread that used CPU in the phase
  bench::FrameTiming timing;
};

void Report(const Phase& p) {
  std::printf("%-8s %5.1f s wall  %6.3f s cpu  %6.2f %% of one core (GUI thread %5.2f %%, pooled threads %5.2f %%)\n",
              p.name, p.wall, p.cpu, 100.0 * p.cpu / p.wall, 100.0 * p.gui / p.wall, 100.0 * p.pooled / p.wall);
  std::printf("         X server %5.2f %% of one core; ", 100.0 * p.display / p.wall);
  if (p.paints >= 0)
    std::printf("%.1f widget repaints a second", static_cast<double>(p.paints) / p.wall);
  else
    std::printf("repaints not counted");
  std::printf("; monotonic %.3f .. %.3f s\n", p.start, p.end);
  if (!p.otherThreads.empty()) std::printf("         other threads: %s\n", p.otherThreads.c_str());
  if (p.timing.intervals > 0) bench::PrintTiming(p.timing, "         ");
}

double Monotonic(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Measures a process's CPU over `duration` while `during` runs (given the end): the whole
// process, its GUI thread (the main thread), its pooled threads, each other thread by name, and
// the display server's.
template <typename During>
void MeasureCpu(Phase& p, pid_t pid, pid_t server, Clock::duration duration, During&& during) {
  const double cpu0 = CpuSeconds(pid), gui0 = CpuSeconds(pid, pid);
  const double pool0 = CpuOfThreadsNamed(pid, "Thread (pooled)");
  const double display0 = CpuSeconds(server);
  const auto threads0 = CpuByThread(pid);
  const auto t0 = Clock::now();
  during(t0 + duration);
  while (Clock::now() < t0 + duration) std::this_thread::sleep_for(10ms);
  p.cpu = CpuSeconds(pid) - cpu0;
  p.gui = CpuSeconds(pid, pid) - gui0;
  p.display = CpuSeconds(server) - display0;
  const auto t1 = Clock::now();
  p.wall = std::chrono::duration<double>(t1 - t0).count();
  p.start = Monotonic(t0);
  p.end = Monotonic(t1);
  p.pooled = CpuOfThreadsNamed(pid, "Thread (pooled)") - pool0;
  for (const auto& [tid, thread] : CpuByThread(pid)) {
    const auto before = threads0.find(tid);
    const double used = thread.second - (before == threads0.end() ? 0.0 : before->second.second);
    if (tid == pid || used <= 0) continue;
    char text[96];
    std::snprintf(text, sizeof text, "%s%s %.2f %%", p.otherThreads.empty() ? "" : ", ", thread.first.c_str(),
                  100.0 * used / p.wall);
    p.otherThreads += text;
  }
}

// A program's paint count (the console's or the floor's): asks for it with SIGUSR1 and waits up
// to 2 s for the line it appends to `file`; -1 when it does not count (no file) or gives no answer.
long long PaintCount(pid_t program, const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return -1;
  const auto lines = [&] {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  };
  const std::size_t before = lines().size();
  ::kill(program, SIGUSR1);
  const auto end = Clock::now() + 2s;
  while (Clock::now() < end) {
    const std::vector<std::string> now = lines();
    if (now.size() > before) return std::atoll(now.back().c_str());
    std::this_thread::sleep_for(5ms);
  }
  return -1;
}

// Level of slot 1 in the last frame the interface got, or -1.
int LastSlot1(const fs::path& sim) {
  const auto frames = simd2xx::ReadSimFrames(sim);
  return frames.empty() || frames.back().bytes.size() < 4 ? -1 : frames.back().bytes[3];
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> opts = ParseArgs(argc, argv);
  if (!opts) {
    std::fprintf(stderr, "usage: %s [--seconds N] [--exe PATH] [--floor PATH] [--keep]\n", argv[0]);
    return 2;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGALRM, OnSignal);
  ::alarm(static_cast<unsigned>(4 * opts->seconds + 120));

  std::string pattern = (fs::temp_directory_path() / "console_rig.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path work = pattern;
  const fs::path driveC = work / "drive_c", sim = work / "sim", log = work / "log", paints = work / "paints";
  fs::create_directories(driveC / "Dawnex" / "Orvelina");
  fs::create_directories(driveC / "Dawnex" / "DOC");
  fs::create_directories(driveC / "Shows");
  fs::create_directories(sim);
  std::ofstream(sim / "devices") << "RIG00001\tORVI USB-DMX rig\n";
  std::ofstream(driveC / "Shows" / "rig40.orv", std::ios::binary) << GeneratedShow();
  std::ofstream(driveC / "Dawnex" / "Orvelina" / "Orvi43.ini") << "[LastFile]\nPath=C:\\Shows\\rig40.orv\n";

  int rc = 1;
  VirtualDisplay server(log.c_str());
  displayPid = server.Pid();
  const std::string display = server.Name();
  auto finish = [&] {
    if (consolePid > 0) {
      ::kill(consolePid, SIGKILL);
      ::waitpid(consolePid, nullptr, 0);
      consolePid = 0;
    }
    if (!opts->keep) {
      std::error_code ec;
      fs::remove_all(work, ec);
    } else {
      std::printf("work folder: %s\n", work.c_str());
    }
    return rc;
  };
  if (display.empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return finish();
  }
  const pid_t console = Spawn({opts->exe}, display, log,
                              {{"QT_QPA_PLATFORM", "xcb"}, {"ORVI_D2XX_SIM", sim.string()},
                               {"ORVI_DRIVE_C", driveC.string()}, {"ORVI_PAINT_COUNT", paints.string()}});
  consolePid = console;

  // The window carries the reopened show's name in its caption; then the interface opens (the
  // first poll, a second after start-up) and frames flow.
  std::string window;
  const auto readyBy = Clock::now() + 30s;
  while (Clock::now() < readyBy) {
    if (WaitFor(console, 0ms) != -1) {
      std::fprintf(stderr, "the console ended at start-up; see %s\n", log.c_str());
      return finish();
    }
    const fs::path id = work / "window";
    const pid_t p = Spawn({"sh", "-c", "xdotool search --name rig40 >'" + id.string() + "'"}, display, log);
    if (WaitFor(p, 5s) == 0) {
      std::ifstream in(id);
      std::getline(in, window);
      if (!window.empty() && LastSlot1(sim) >= 0) break;
    }
    std::this_thread::sleep_for(200ms);
  }
  if (window.empty() || LastSlot1(sim) < 0) {
    std::fprintf(stderr, "the console showed no window with the show, or sent no frame\n");
    return finish();
  }
  Run({"xdotool", "windowfocus", "--sync", window}, display, log);
  Run({"xdotool", "mousemove", "--window", window, "300", "400"}, display, log);
  std::this_thread::sleep_for(1s);  // let start-up settle

  const auto duration = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opts->seconds));
  auto measure = [&](Phase& p, auto&& during) {
    const std::size_t first = simd2xx::ReadSimFrames(sim).size();
    const long long paints0 = PaintCount(console, paints);
    MeasureCpu(p, console, server.Pid(), duration, during);
    const long long paints1 = paints0 >= 0 ? PaintCount(console, paints) : -1;
    if (paints1 >= 0) p.paints = paints1 - paints0;
    p.timing = bench::TimeFrames(simd2xx::ReadSimFrames(sim), first);
  };
  auto idle = [](Clock::time_point) {};

  Phase stopped("stopped"), playing("playing"), busy("busy");
  measure(stopped, idle);
  // The "=" key plays; a changing slot 1 shows the scenes advancing.
  Run({"xdotool", "key", "equal"}, display, log);
  const int before = LastSlot1(sim);
  bool advancing = false;
  for (int i = 0; i < 40 && !advancing; ++i) {
    std::this_thread::sleep_for(50ms);
    advancing = LastSlot1(sim) != before;
  }
  if (!advancing) std::fprintf(stderr, "warning: the show does not seem to play\n");
  measure(playing, idle);
  // Wheel turns over the faders (each moves the strip window by one channel and refreshes the
  // page), a few up then as many down, and every second the channel-graph page and back.
  measure(busy, [&](Clock::time_point end) {
    int turn = 0;
    auto nextSwitch = Clock::now() + 1s;
    while (Clock::now() < end) {
      Run({"xdotool", "click", (turn++ / 8) % 2 == 0 ? "5" : "4"}, display, log);
      if (Clock::now() >= nextSwitch) {
        Run({"xdotool", "mousemove", "--window", window, "150", "79", "click", "1"}, display, log);
        std::this_thread::sleep_for(100ms);
        Run({"xdotool", "mousemove", "--window", window, "47", "79", "click", "1", "mousemove", "--window",
             window, "300", "400"},
            display, log);
        nextSwitch += 1s;
      }
      std::this_thread::sleep_for(50ms);
    }
  });
  Run({"xdotool", "key", "minus"}, display, log);

  // SIGTERM ends the console without a dialog; it is repeated only in case one is missed. Up to
  // 10 s.
  int status = -1;
  for (int i = 0; i < 20 && status == -1; ++i) {
    ::kill(console, SIGTERM);
    status = WaitFor(console, 500ms);
  }
  consolePid = 0;
  if (status == -1) {
    ::kill(console, SIGKILL);
    ::waitpid(console, nullptr, 0);
    std::fprintf(stderr, "the console did not end within 10 s of SIGTERM\n");
  }

  // Then, on the same display, the floor: the least the stopped console must do, built from
  // plain parts (bench/rest_floor), measured alike.
  Phase floor("floor");
  const fs::path floorPaints = work / "floor_paints";
  bool floorMeasured = false;
  const pid_t floorPid = Spawn({opts->floor, "--seconds", std::to_string(static_cast<int>(opts->seconds) + 60)},
                               display, log, {{"QT_QPA_PLATFORM", "xcb"}, {"ORVI_PAINT_COUNT", floorPaints.string()}});
  consolePid = floorPid;  // a signal to the rig ends it too
  bool floorShown = false;
  for (int i = 0; i < 50 && !floorShown && WaitFor(floorPid, 0ms) == -1; ++i) {
    floorShown = Run({"xdotool", "search", "--name", "rest floor"}, display, log) == 0;
    if (!floorShown) std::this_thread::sleep_for(200ms);
  }
  if (floorShown) {
    std::this_thread::sleep_for(1s);  // let start-up settle
    const long long paints0 = PaintCount(floorPid, floorPaints);
    MeasureCpu(floor, floorPid, server.Pid(), duration, idle);
    const long long paints1 = paints0 >= 0 ? PaintCount(floorPid, floorPaints) : -1;
    if (paints1 >= 0) floor.paints = paints1 - paints0;
    floorMeasured = WaitFor(floorPid, 0ms) == -1;
  }
  ::kill(floorPid, SIGTERM);
  if (WaitFor(floorPid, 5s) == -1) {
    ::kill(floorPid, SIGKILL);
    ::waitpid(floorPid, nullptr, 0);
  }
  consolePid = 0;
  if (!floorMeasured) std::fprintf(stderr, "the floor program %s showed no window or ended early\n", opts->floor.c_str());

  std::printf("console %s, show of 40 scenes at tempo 10 on the fader page, %.0f s a phase\n", opts->exe.c_str(),
              opts->seconds);
  for (const Phase* p : {&stopped, &playing, &busy}) Report(*p);
  if (floorMeasured) {
    std::printf("the floor under \"stopped\": the least the stopped console must do, from plain parts (%s)\n",
                opts->floor.c_str());
    Report(floor);
  }
  std::printf("console exit status %d\n", status);
  rc = status == 0 && advancing && playing.timing.intervals > 0 && floorMeasured ? 0 : 1;
  return finish();
}
