// Frame-to-frame timing of frames the simulated interface recorded: the deviation of each interval
// from the 50 ms period (median, p99 by nearest rank, worst) and the mean period.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "sim_frames.h"

namespace bench {

// The value of a rig's --seconds: a number above 0 and at most `max`; nothing for anything else.
inline std::optional<double> ParseSeconds(const char* text, double max) {
  char* end = nullptr;
  const double s = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(s > 0.0) || s > max) return std::nullopt;
  return s;
}

struct FrameTiming {
  std::size_t intervals = 0;
  double medianUs = 0, p99Us = 0, worstUs = 0, meanPeriodMs = 0;
};

// Frames [first, frames.size()); fewer than two give no intervals.
inline FrameTiming TimeFrames(const std::vector<simd2xx::SimFrame>& frames, std::size_t first = 0) {
  FrameTiming t;
  if (frames.size() < first + 2) return t;
  constexpr double PeriodUs = 50000.0;
  std::vector<double> dev;
  dev.reserve(frames.size() - first - 1);
  for (std::size_t i = first + 1; i < frames.size(); ++i) {
    const double us = static_cast<double>(frames[i].time_ns - frames[i - 1].time_ns) / 1000.0;
    dev.push_back(std::fabs(us - PeriodUs));
  }
  std::sort(dev.begin(), dev.end());
  const std::size_t n = dev.size();
  t.intervals = n;
  t.medianUs = n % 2 == 1 ? dev[n / 2] : (dev[n / 2 - 1] + dev[n / 2]) / 2.0;
  // Nearest rank: the smallest value with at least 99% of the intervals at or below it.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  t.p99Us = dev[std::max<std::size_t>(rank, 1) - 1];
  t.worstUs = dev.back();
  t.meanPeriodMs = static_cast<double>(frames.back().time_ns - frames[first].time_ns) / 1e6 / static_cast<double>(n);
  return t;
}

inline void PrintTiming(const FrameTiming& t, const char* indent = "") {
  std::printf("%sdeviation from 50 ms over %zu intervals (us): median %.1f  p99 %.1f  worst %.1f\n", indent,
              t.intervals, t.medianUs, t.p99Us, t.worstUs);
  std::printf("%smean period: %.3f ms\n", indent, t.meanPeriodMs);
}

}  // namespace bench
