// The cost of the OLA output: the real tick, the USB link against the simulated interface and the
// OLA output sending to a private olad.
//
//   ola_rig [--seconds N]    each phase runs N seconds (default 20)
//
// Phase 1 and 2: the CPU time of this process per second of play (all its threads: the tick, the
// USB output, the GUI-side publisher of changing inputs), without and with the OLA output.
// Phase 3: the delay from the start of a tick to the arrival of its frame at a client registered
// for the universe (median and p99 by nearest rank, worst), through olad.
// olad's own CPU is not counted. Needs olad (Debian package ola).

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame_timing.h"
#include "output/OlaOutput.h"
#include "output/OutputTick.h"
#include "output/UsbLink.h"
#include "private_olad.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Records the tick time of every frame the tick posts, by its 512 slots.
class TickRecorder : public orvi::FrameOutput {
 public:
  ~TickRecorder() override { Stop(); }
  struct Entry {
    Clock::time_point tick;
    std::vector<std::uint8_t> slots;
  };
  std::vector<Entry> Entries() {
    std::lock_guard<std::mutex> g(mu_);
    return entries_;
  }

 protected:
  void Run(orvi::FrameMailbox& frames) override {
    std::uint64_t seen = frames.Latest().seq;
    orvi::FrameMailbox::Frame f;
    for (;;) {
      const auto wake = frames.Wait(seen, Clock::now() + std::chrono::seconds(1), StopFlag(), f);
      if (wake == orvi::FrameMailbox::Wake::Stop) return;
      if (wake != orvi::FrameMailbox::Wake::Frame) continue;
      seen = f.seq;
      std::lock_guard<std::mutex> g(mu_);
      entries_.push_back({f.tick, std::vector<std::uint8_t>(f.line.begin() + 1, f.line.end())});
    }
  }

 private:
  std::mutex mu_;
  std::vector<Entry> entries_;
};

// Scene levels that change all the time, so every tick sends a line of its own.
void StepScene(orvi::TickInputs& in, std::uint32_t step) {
  for (int c = 1; c < 256; ++c)
    in.sceneLevels[c] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(c) * 7u + step) & 0xFFu);
  in.sceneLevels[1] = static_cast<std::uint8_t>(step & 0xFF);
  in.sceneLevels[2] = static_cast<std::uint8_t>((step >> 8) & 0xFF);
}

// Plays for `seconds` with the given extra outputs; the CPU seconds used per wall second.
double Play(const fs::path& sim, double seconds, std::vector<orvi::FrameOutput*> extra) {
  std::ofstream(sim / "devices") << "RIG00001\tORVI USB-DMX rig\n";
  orvi::UsbLink link;
  link.InitUsbDevise();
  link.TimerPollingTimer();  // open now rather than one poll period later
  double cpu = 0;
  {
    orvi::OutputEngine engine(link);
    for (orvi::FrameOutput* o : extra) engine.AddOutput(*o);
    orvi::TickInputs in{};
    in.crossfade = orvi::CrossfadeMode::Off;
    in.coderTab = orvi::IdentityCoderTab();
    engine.Publish(in);
    engine.Start();
    const auto start = Clock::now();
    const double cpu0 = ProcessCpuSeconds();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint32_t step = 0;
    while (Clock::now() < end) {
      StepScene(in, ++step);
      engine.Publish(in);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    cpu = (ProcessCpuSeconds() - cpu0) / wall;
    engine.Stop();
  }
  link.CloseUsbDevise();
  return cpu;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::optional<double> s;
    if (a == "--seconds" && i + 1 < argc) s = bench::ParseSeconds(argv[++i], 3600);
    if (!s) {
      std::fprintf(stderr, "usage: ola_rig [--seconds N]\n");
      return 2;
    }
    seconds = *s;
  }
  if (!olatest::OladInstalled()) {
    std::fprintf(stderr, "olad is not installed (Debian package ola)\n");
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "orvi-ola-rig-XXXXXX").string();
  const fs::path sim = ::mkdtemp(tmpl.data());
  ::setenv("ORVI_D2XX_SIM", sim.c_str(), 1);
  olatest::PrivateOlad olad(static_cast<int>(seconds * 3 + 120));
  if (!olad.Start()) {
    std::fprintf(stderr, "olad did not start\n");
    return 1;
  }

  const double without = Play(sim, seconds, {});
  orvi::OlaOutput ola;
  ola.Configure(1, olad.Port());
  const double with = Play(sim, seconds, {&ola});
  std::printf("CPU per second of play: without OLA %.4f s/s, with OLA %.4f s/s (+%.4f)\n", without, with,
              with - without);

  // Tick to arrival at a client of the universe.
  olatest::UniverseListener listener(olad.Port(), 1);
  if (!listener.WaitReady()) {
    std::fprintf(stderr, "the listener did not register\n");
    return 1;
  }
  TickRecorder recorder;
  Play(sim, seconds, {&ola, &recorder});
  const auto ticks = recorder.Entries();
  std::vector<double> delays;
  std::size_t from = 0;
  for (const auto& f : listener.Frames()) {
    // The latest tick with these slots that started before the frame arrived.
    for (std::size_t k = from; k < ticks.size() && ticks[k].tick <= f.at; ++k)
      if (ticks[k].slots == f.data) {
        from = k;
      }
    if (from < ticks.size() && ticks[from].slots == f.data && ticks[from].tick <= f.at)
      delays.push_back(std::chrono::duration<double, std::micro>(f.at - ticks[from].tick).count());
  }
  if (delays.empty()) {
    std::printf("no frame reached the universe\n");
    return 1;
  }
  std::sort(delays.begin(), delays.end());
  const std::size_t n = delays.size();
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  std::printf("tick to arrival at the universe over %zu of %zu ticks (us): median %.1f  p99 %.1f  worst %.1f\n", n,
              ticks.size(), delays[n / 2], delays[std::max<std::size_t>(rank, 1) - 1], delays.back());
  std::error_code ec;
  fs::remove_all(sim, ec);
  return 0;
}
