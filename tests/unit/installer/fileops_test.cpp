// Folder creation, existence test and deletion on drive C: for the installer's steps 1 and 2.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "shell/fileops.h"

namespace fs = std::filesystem;

namespace {

// Drive C's folder is removed too, so ForceDirectories must create every missing parent; calling
// it on an existing folder succeeds again.
TEST(FileOps, CreatesTheBaseFolderWithItsParents) {
  testenv::Folders env;
  fs::remove_all(env.driveC);  // drive C itself is a missing parent
  EXPECT_TRUE(shell::ForceDirectories("C:\\Dawnex\\"));
  EXPECT_TRUE(fs::is_directory(env.driveC / "Dawnex"));
  EXPECT_TRUE(shell::ForceDirectories("C:\\Dawnex\\"));  // present: success again
}

// The existing DAWNEX is taken as the same folder, which leaves exactly one entry in drive C.
TEST(FileOps, AnExistingFolderInAnotherCaseIsUsed) {
  testenv::Folders env;
  fs::create_directories(env.driveC / "DAWNEX");
  EXPECT_TRUE(shell::ForceDirectories("C:\\Dawnex\\"));
  EXPECT_EQ(std::distance(fs::directory_iterator(env.driveC), fs::directory_iterator()), 1);
}

// A file in the way fails, as do the D: drive and a path climbing with "..".
TEST(FileOps, AFileInTheWayIsAFailure) {
  testenv::Folders env;
  testenv::Write(env.driveC / "Dawnex", "file");
  EXPECT_FALSE(shell::ForceDirectories("C:\\Dawnex\\"));
  EXPECT_FALSE(shell::ForceDirectories("D:\\Dawnex\\"));
  EXPECT_FALSE(shell::ForceDirectories("C:\\..\\Dawnex\\"));
}

// Paths are matched ignoring case; deleting a missing file fails, a folder is neither reported nor
// removed, and a folder link counts as present and is removed without touching its target.
TEST(FileOps, DeletesOnlyAFileOrALink) {
  testenv::Folders env;
  testenv::Write(env.driveC / "Dawnex" / "orvisetup.exe", "x", true);
  EXPECT_TRUE(shell::FileOrLinkExists("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_TRUE(shell::DeleteFile("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_FALSE(fs::exists(env.driveC / "Dawnex" / "orvisetup.exe"));
  EXPECT_FALSE(shell::FileOrLinkExists("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_FALSE(shell::DeleteFile("C:\\DAWNEX\\orvisetup.exe"));

  fs::create_directories(env.driveC / "Dawnex" / "orvisetup.exe");
  EXPECT_FALSE(shell::FileOrLinkExists("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_FALSE(shell::DeleteFile("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_TRUE(fs::is_directory(env.driveC / "Dawnex" / "orvisetup.exe"));
  fs::remove(env.driveC / "Dawnex" / "orvisetup.exe");

  fs::create_directories(env.root / "target");
  fs::create_directory_symlink(env.root / "target", env.driveC / "Dawnex" / "orvisetup.exe");
  EXPECT_TRUE(shell::FileOrLinkExists("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_TRUE(shell::DeleteFile("C:\\DAWNEX\\orvisetup.exe"));
  EXPECT_TRUE(fs::is_directory(env.root / "target"));
  EXPECT_FALSE(testenv::IsLink(env.driveC / "Dawnex" / "orvisetup.exe"));
}

}  // namespace
