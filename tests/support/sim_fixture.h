// A simulated interface folder of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "sim_frames.h"

// Gives each test its own empty folder, named by suite, test and process id and exported as
// ORVI_D2XX_SIM from SetUp until TearDown. Devices, Unplug and Fail write or remove the "devices"
// and "fail" files there; Frames, Calls and CountCalls read back "frames" and "calls".
class SimFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("orvi-sim-") + info->test_suite_name() + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    // Clears anything left under the same name, so each test starts empty.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("ORVI_D2XX_SIM", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVI_D2XX_SIM");
    std::filesystem::remove_all(dir_);
  }
  void Devices(const std::string& lines) { std::ofstream(dir_ / "devices") << lines; }
  void Unplug() { std::filesystem::remove(dir_ / "devices"); }
  void Fail(const std::string& lines) {
    // An empty text removes "fail" instead of writing an empty file.
    if (lines.empty()) std::filesystem::remove(dir_ / "fail");
    else std::ofstream(dir_ / "fail") << lines;
  }
  std::vector<simd2xx::SimFrame> Frames() const { return simd2xx::ReadSimFrames(dir_); }
  std::vector<simd2xx::SimCall> Calls() const { return simd2xx::ReadSimCalls(dir_); }
  int CountCalls(const std::string& fn) const {
    int n = 0;
    // Each matching call adds 1.
    for (const auto& c : Calls()) n += c.function == fn;
    return n;
  }
  std::filesystem::path dir_;
};
