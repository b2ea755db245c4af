// One output tick's work with every overlay switched on, and a plain copy of the line as the floor.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "output/DmxLine.h"
#include "output/TickInputs.h"
#include "output/UsbFrame.h"

namespace {

using orvi::TickInputs;

std::uint8_t U8(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Everything on: fading faders, both automats, all 16 pictures, manual strips, the pad, "M",
// a recoding table that moves slots around. Blackout stays off, otherwise the line is all zero.
void FillBusyInputs(TickInputs& in) {
  in.crossfade = orvi::CrossfadeMode::Faders;
  in.playMode = true;
  for (int c = 0; c < 256; ++c) {
    in.fadeSteps[c] = U8(1 + (c * 7) % 23);  // 1..23: some slots arrive within a tick, most do not
    in.autoStep[c] = U8(1 + c % 5);
  }
  in.automats[0].active = true;
  in.automats[0].levels = {255, 128, 64, 32};
  in.automats[0].position = 20;
  in.automats[1].active = true;
  in.automats[1].levels = {10, 255, 200, 90};
  in.automats[1].position = 180;
  for (int k = 0; k < 16; ++k) {
    in.pictureOn[k] = true;
    std::uint8_t* pic = in.staticPictures.data() + 512 * k;
    for (int i = 0; i < 256; ++i) {
      pic[i] = (i + k) % 5 == 0 ? 1 : 0;  // members: every fifth channel, shifted per picture
      pic[256 + i] = U8(i * 3 + k * 17);
    }
  }
  in.manual = true;
  in.stripOffset = 40;
  for (int k = 0; k < orvi::StripCount; ++k) {
    in.stripSelected[k] = true;
    in.faders[k] = U8(k * 9 + 11);
  }
  in.padPriority = true;
  in.padX = 200;
  in.padY = 255;
  for (int c : {12, 77, 130, 201, 254}) in.selectFlags[c] = 1;
  in.blackout = false;
  in.macrosOut = true;
  in.coderTab[0] = 0;
  for (int k = 1; k < 256; ++k) in.coderTab[k] = static_cast<std::uint16_t>(256 - k);  // reversed
  in.coderTab[100] = 300;  // unmapped: sent as 0
  in.coderTab[101] = 0;
  in.demo = false;
}

void BM_TickAllOverlays(benchmark::State& state) {
  // Two inputs that differ only in the scene; alternating them keeps every fade moving.
  auto inputs = std::make_unique<std::array<TickInputs, 2>>();
  for (int s = 0; s < 2; ++s) {
    TickInputs& in = (*inputs)[s];
    FillBusyInputs(in);
    for (int c = 0; c < 256; ++c) in.sceneLevels[c] = s == 0 ? U8(c) : U8(255 - (c * 13) % 256);
  }
  orvi::DmxLineArray line{};
  orvi::DmxLineArray sent{};
  std::array<std::uint8_t, orvi::UsbFrameMax> frame{};
  std::size_t which = 0;
  std::size_t frameBytes = 0;
  for (auto _ : state) {
    const TickInputs& in = (*inputs)[which];
    which ^= 1;
    orvi::SborDmxStroki(line, in);
    orvi::ManualDmx(line, in);
    orvi::Recode(line, in, sent);
    std::size_t n = orvi::BuildUsbFrame(sent, frame.data());
    frameBytes += n;
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // ticks
  state.SetBytesProcessed(state.iterations() * orvi::DmxSlots);
  if (state.iterations() > 0)
    state.counters["frame_bytes"] =
        static_cast<double>(frameBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TickAllOverlays);

void BM_CopyLine513(benchmark::State& state) {
  orvi::DmxLineArray line{};
  for (int i = 0; i < orvi::DmxSlots; ++i) line[i] = U8(i * 31);
  orvi::DmxLineArray copy{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(line.data());
    std::memcpy(copy.data(), line.data(), orvi::DmxSlots);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * orvi::DmxSlots);
}
BENCHMARK(BM_CopyLine513);

}  // namespace

BENCHMARK_MAIN();
