// Frame timing of the output tick against the simulated interface.
//
//   tick_rig [--seconds N]            runs the link and the tick on the real timer for N seconds
//                                     (default 60) in a fresh simulated interface, then analyses
//                                     the frames it wrote
//   tick_rig --frames-from FOLDER     only analyses FOLDER/frames (e.g. the running console's)
//
// Prints the frame count, the deviation of each frame-to-frame interval from the 50 ms period
// (median, p99, worst, in microseconds) and the mean period.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "output/OutputTick.h"
#include "output/UsbLink.h"
#include "frame_timing.h"
#include "sim_frames.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  double seconds = 60.0;
  std::optional<fs::path> framesFrom;
};

std::optional<Options> ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      const std::optional<double> seconds = bench::ParseSeconds(argv[++i], 1e9);
      if (!seconds) return std::nullopt;
      o.seconds = *seconds;
    } else if (a == "--frames-from" && i + 1 < argc) {
      o.framesFrom = fs::path(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// A scene that keeps changing, so each tick has fades to move and overlays to lay.
void StepScene(orvi::TickInputs& in, std::uint32_t step) {
  for (int c = 1; c < 256; ++c)
    in.sceneLevels[c] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(c) * 7u + step) & 0xFFu);
}

orvi::TickInputs BusyInputs() {
  orvi::TickInputs in{};
  in.crossfade = orvi::CrossfadeMode::Faders;
  for (int c = 0; c < 256; ++c) in.fadeSteps[c] = static_cast<std::uint8_t>(1 + c % 16);
  in.automats[0].active = true;
  in.automats[0].levels = {255, 128, 64, 32};
  in.automats[0].position = 30;
  for (int k = 0; k < 16; ++k) {
    in.pictureOn[k] = true;
    std::uint8_t* pic = in.staticPictures.data() + 512 * k;
    for (int i = 0; i < 256; ++i) {
      pic[i] = (i + k) % 7 == 0 ? 1 : 0;
      pic[256 + i] = static_cast<std::uint8_t>((i * 5 + k) & 0xFF);
    }
  }
  in.manual = true;
  in.stripOffset = 100;
  for (int k = 0; k < orvi::StripCount; ++k) {
    in.stripSelected[k] = true;
    in.faders[k] = static_cast<std::uint8_t>(k * 9);
  }
  in.coderTab = orvi::IdentityCoderTab();
  return in;
}

// Runs the link and the tick for `seconds` in the simulated interface `folder`.
void RunLive(const fs::path& folder, double seconds) {
  {
    std::ofstream devices(folder / "devices");
    devices << "RIG00001\tORVI USB-DMX rig\n";
  }
  ::setenv("ORVI_D2XX_SIM", folder.c_str(), 1);

  orvi::UsbLink link;
  link.InitUsbDevise();
  link.TimerPollingTimer();  // open now rather than one poll period later
  {
    orvi::OutputEngine engine(link);
    orvi::TickInputs in = BusyInputs();
    engine.Publish(in);
    engine.Start();

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The engine's USB output thread writes the frames and polls the link itself.
    std::uint32_t step = 0;
    while (Clock::now() < end) {
      StepScene(in, ++step);
      engine.Publish(in);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    engine.Stop();
  }
  link.CloseUsbDevise();
}

int Analyse(const fs::path& folder) {
  const std::vector<simd2xx::SimFrame> frames = simd2xx::ReadSimFrames(folder);
  std::printf("frames: %zu\n", frames.size());
  if (frames.size() < 2) {
    std::printf("too few frames to time\n");
    return 1;
  }
  bench::PrintTiming(bench::TimeFrames(frames));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> opts = ParseArgs(argc, argv);
  if (!opts) {
    std::fprintf(stderr, "usage: %s [--seconds N] [--frames-from FOLDER]\n", argv[0]);
    return 2;
  }
  if (opts->framesFrom) return Analyse(*opts->framesFrom);

  std::string pattern = (fs::temp_directory_path() / "tick_rig.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path folder = pattern;
  RunLive(folder, opts->seconds);
  const int rc = Analyse(folder);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return rc;
}
