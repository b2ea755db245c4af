// Readers of what reached the simulated interface (ORVI_D2XX_SIM folder), for tests.
//
//   ReadSimFrames(folder): the records of <folder>/frames, each its monotonic time in ns and the
//   bytes written by one successful FT_Write.
//   ReadSimCalls(folder): the lines of <folder>/calls: time, function name, status.
//
// Missing files read as empty; an incomplete last frame record or a malformed call line is left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace simd2xx {

struct SimFrame {
  std::uint64_t time_ns = 0;
  std::vector<std::uint8_t> bytes;
};

struct SimCall {
  std::uint64_t time_ns = 0;
  std::string function;
  std::uint32_t status = 0;
};

inline std::vector<SimFrame> ReadSimFrames(const std::filesystem::path& folder) {
  std::ifstream in(folder / "frames", std::ios::binary);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto little = [&](size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | data[at + static_cast<size_t>(i)];
    return value;
  };
  std::vector<SimFrame> frames;
  size_t at = 0;
  while (data.size() - at >= 12) {
    std::uint64_t length = little(at + 8, 4);
    if (data.size() - at - 12 < length) break;
    SimFrame frame;
    frame.time_ns = little(at, 8);
    auto begin = data.begin() + static_cast<std::ptrdiff_t>(at + 12);
    frame.bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(length));
    frames.push_back(std::move(frame));
    at += 12 + length;
  }
  return frames;
}

inline std::vector<SimCall> ReadSimCalls(const std::filesystem::path& folder) {
  std::ifstream in(folder / "calls");
  std::vector<SimCall> calls;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SimCall call;
    if (fields >> call.time_ns >> call.function >> call.status) calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace simd2xx
