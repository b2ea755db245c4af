// One output tick's call on the simulated interface (FT_Write of a whole frame, with its fail
// and devices checks and its calls line), and one listing, in a folder under the temp directory
// as the console rig and the end-to-end tests use it.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "d2xx/ftd2xx.h"

namespace {

namespace fs = std::filesystem;

// A simulated-interface folder with one device, selected for the process while it lives.
class SimFolder {
 public:
  SimFolder() {
    std::string name = (fs::temp_directory_path() / "sim_bench.XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) folder_ = name;
    std::ofstream(folder_ / "devices") << "BENCH001\tsim bench\n";
    ::setenv("ORVI_D2XX_SIM", folder_.c_str(), 1);
    // A file this fresh is read again at every call until its timestamp is safely past; the
    // console's devices file is older than that.
    ::sleep(3);
  }
  ~SimFolder() {
    ::unsetenv("ORVI_D2XX_SIM");
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Empties frames and calls, so a long run does not fill the disk.
  void Truncate() const {
    for (const char* file : {"frames", "calls"}) ::truncate((folder_ / file).c_str(), 0);
  }

 private:
  fs::path folder_;
};

void BM_WriteFrame(benchmark::State& state) {
  SimFolder folder;
  FT_HANDLE handle = nullptr;
  if (FT_Open(0, &handle) != FT_OK) {
    state.SkipWithError("FT_Open failed");
    return;
  }
  std::vector<unsigned char> frame(519, 0x55);
  DWORD written = 0;
  std::size_t n = 0;
  for (auto _ : state) {
    if (FT_Write(handle, frame.data(), static_cast<DWORD>(frame.size()), &written) != FT_OK) {
      state.SkipWithError("FT_Write failed");
      break;
    }
    if (++n % 4096 == 0) {
      state.PauseTiming();
      folder.Truncate();
      state.ResumeTiming();
    }
  }
  FT_Close(handle);
}
BENCHMARK(BM_WriteFrame);

void BM_CountDevices(benchmark::State& state) {
  SimFolder folder;
  DWORD count = 0;
  std::size_t n = 0;
  for (auto _ : state) {
    FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
    benchmark::DoNotOptimize(count);
    if (++n % 4096 == 0) {
      state.PauseTiming();
      folder.Truncate();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CountDevices);

}  // namespace

BENCHMARK_MAIN();
