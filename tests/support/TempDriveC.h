// A fresh drive C folder for each test, named by ORVI_DRIVE_C while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class TempDriveC : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    drive_ = std::filesystem::temp_directory_path() /
             ("showfiles-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(drive_);
    std::filesystem::create_directories(drive_);
    ::setenv("ORVI_DRIVE_C", drive_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ORVI_DRIVE_C");
    std::filesystem::remove_all(drive_);
  }

  // The console's own folder, spelt as an installation would create it.
  std::filesystem::path MakeConsoleFolder() {
    auto dir = drive_ / "Dawnex" / "Orvelina";
    std::filesystem::create_directories(dir);
    return dir;
  }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
  }
  static std::string Get(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path drive_;
};
