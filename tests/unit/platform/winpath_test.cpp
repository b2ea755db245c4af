#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace fs = std::filesystem;

class WinPath : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = fs::temp_directory_path() /
             ("winpath-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()));
    fs::remove_all(drive_);
    fs::create_directories(drive_ / "Dawnex" / "Orvelina");
    setenv("ORVI_DRIVE_C", drive_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVI_DRIVE_C");
    fs::remove_all(drive_);
  }
  fs::path drive_;
};

TEST_F(WinPath, MatchesExistingComponentsWhateverTheirCase) {
  EXPECT_EQ(*winpath::ToHost("C:\\DAWNEX\\ORVELINA\\Orvi43.ini"), drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini");
  EXPECT_EQ(*winpath::ToHost("c:/dawnex/orvelina"), drive_ / "Dawnex" / "Orvelina");
  EXPECT_EQ(*winpath::ToHost("C:\\Dawnex\\DOC\\Helporvi.hlp"), drive_ / "Dawnex" / "DOC" / "Helporvi.hlp");
  EXPECT_EQ(*winpath::ToHost("C:\\"), drive_);
}

TEST_F(WinPath, FoldsCyrillicLetters) {
  fs::create_directories(drive_ / "Шоу");
  EXPECT_EQ(*winpath::ToHost("C:\\шОУ\\a.orv"), drive_ / "Шоу" / "a.orv");
}

TEST_F(WinPath, RefusesWhatIsNotOnDriveC) {
  for (const char* p : {"D:\\x.orv", "C:..\\x", "C:\\Dawnex\\..\\..\\etc\\passwd", "relative\\x", "C:x.orv"})
    EXPECT_FALSE(winpath::ToHost(p).has_value()) << p;
}

TEST_F(WinPath, StoredPathsMapWindowsNamesAndKeepHostNames) {
  EXPECT_EQ(*winpath::MapStoredPath("C:\\Shows\\x.orv"), drive_ / "Shows" / "x.orv");
  EXPECT_EQ(*winpath::MapStoredPath("/home/op/x.orv"), fs::path("/home/op/x.orv"));
  EXPECT_FALSE(winpath::MapStoredPath("").has_value());
}

// A dialog that took a typed drive-C name for a file name in its folder gives "<folder>/C:\...":
// that name is the file on drive C, never a file named after the drive.
TEST_F(WinPath, AHostPathEndingInADriveFormIsThatFileOnTheDrive) {
  struct Case {
    const char* stored;
    std::optional<fs::path> host;
  };
  const Case cases[] = {
      {"/home/op/C:\\DAWNEX\\ORVELINA\\Orvi43.ovc", drive_ / "Dawnex" / "Orvelina" / "Orvi43.ovc"},
      {"/home/op/c:\\dawnex/orvelina/x.orv", drive_ / "Dawnex" / "Orvelina" / "x.orv"},
      {"relative/C:\\Shows\\a.orv", drive_ / "Shows" / "a.orv"},
      {"/home/op/C:\\", drive_},
      {"/home/op/D:\\x.orv", std::nullopt},          // another drive maps nowhere
      {"/home/op/C:\\..\\..\\etc\\passwd", std::nullopt},
      {"/home/op/xC:\\a.orv", fs::path("/home/op/xC:\\a.orv")},  // not at a component's start
      {"/home/op/C:/a.orv", fs::path("/home/op/C:/a.orv")},        // a folder named "C:"
      {"/home/op/C:", fs::path("/home/op/C:")},
  };
  for (const Case& c : cases) EXPECT_EQ(winpath::MapStoredPath(c.stored), c.host) << c.stored;
  EXPECT_EQ(winpath::DriveFormTail("/a/b/C:\\x\\y"), "C:\\x\\y");
  EXPECT_EQ(winpath::DriveFormTail("/a/b/x.orv"), "");
  // The writers' mapping refuses what maps nowhere rather than create it.
  EXPECT_THROW(winpath::HostPathForWrite("/home/op/D:\\x.orv"), sysutils::EInOutError);
}

TEST(WinPathDefault, DriveCFollowsXdgDataHome) {
  unsetenv("ORVI_DRIVE_C");
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(winpath::DriveC(), fs::path("/tmp/xdg-data/orvelina/drive_c"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/op", 1);
  EXPECT_EQ(winpath::DriveC(), fs::path("/home/op/.local/share/orvelina/drive_c"));
}

// A relative drive C is the folder of that name in the folder the program was started from, and
// stays that folder when the program's working folder changes later.
TEST(WinPathDefault, ARelativeDriveCIsTakenAgainstTheStartFolder) {
  const fs::path start = fs::current_path();
  setenv("ORVI_DRIVE_C", "mydrive", 1);
  const fs::path first = winpath::DriveC();
  EXPECT_TRUE(first.is_absolute()) << first;
  EXPECT_EQ(first.filename(), "mydrive");
  const fs::path elsewhere = fs::temp_directory_path() / ("winpath-cd-" + std::to_string(::getpid()));
  fs::create_directories(elsewhere);
  fs::current_path(elsewhere);
  EXPECT_EQ(winpath::DriveC(), first);
  EXPECT_EQ(*winpath::ToHost("C:\\Dawnex\\x"), first / "Dawnex" / "x");
  setenv("ORVI_DRIVE_C", "./a/../other", 1);
  EXPECT_EQ(winpath::DriveC(), first.parent_path() / "other");
  setenv("ORVI_DRIVE_C", "/abs/drive_c", 1);
  EXPECT_EQ(winpath::DriveC(), fs::path("/abs/drive_c"));
  fs::current_path(start);
  fs::remove_all(elsewhere);
  unsetenv("ORVI_DRIVE_C");
}
