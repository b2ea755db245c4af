#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "sysutils.h"

namespace fs = std::filesystem;
using sysutils::EInOutError;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sysutils-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  void Put(const fs::path& p, std::size_t n) {
    std::ofstream f(p, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) f.put(static_cast<char>(i));
  }
  fs::path dir_;
};

TEST_F(Files, ReadRecordsReadsWholeRecordsAndStopsAtAShortOne) {
  Put(dir_ / "f", 300);
  std::vector<std::uint8_t> buf(512, 0xEE);
  try {
    sysutils::ReadRecords(dir_ / "f", buf.data(), 512);
    FAIL() << "a short file must fail";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), 100);
  }
  EXPECT_EQ(buf[255], 255);    // the two whole records arrived
  EXPECT_EQ(buf[256], 0xEE);   // the partial third did not
  std::vector<std::uint8_t> small(256);
  sysutils::ReadRecords(dir_ / "f", small.data(), 256);
  EXPECT_EQ(small[200], 200);
}

TEST_F(Files, ErrorsCarryThePlatformCodes) {
  struct Case { fs::path path; int code; };
  for (const Case& c : {Case{dir_ / "missing", 2}, Case{dir_ / "no" / "such", 3}, Case{dir_, 5}}) {
    std::uint8_t b[128];
    try {
      sysutils::ReadRecords(c.path, b, 128);
      FAIL() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.path;
      EXPECT_STRNE(e.what(), "");
    }
  }
}

TEST_F(Files, AFailedWriteLeavesTheOldFileIntact) {
  const fs::path p = dir_ / "show.orv";
  std::array<std::uint8_t, 1000> a{};
  a.fill(1);
  sysutils::WriteFileReplacing(p, a.data(), a.size());
  EXPECT_EQ(sysutils::FileSize(p), 1000);

  if (::geteuid() != 0) {  // root writes through permission bits
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::array<std::uint8_t, 10> b{};
    EXPECT_THROW(sysutils::WriteFileReplacing(p, b.data(), b.size()), EInOutError);
    fs::permissions(dir_, fs::perms::owner_all);
  }
  EXPECT_THROW(sysutils::WriteFileReplacing(dir_ / "nodir" / "x", a.data(), 1), EInOutError);
  EXPECT_EQ(sysutils::FileSize(p), 1000);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left
}

TEST_F(Files, DiskSpaceOfAMissingPathIsUnknown) {
  auto ok = sysutils::QueryDiskSpace(dir_);
  EXPECT_GT(ok.total, 0);
  EXPECT_GE(ok.free, 0);
  auto bad = sysutils::QueryDiskSpace(dir_ / "missing");
  EXPECT_EQ(bad.free, -1);
  EXPECT_EQ(bad.total, -1);
}
