// The installation medium that the build assembles, and its launcher.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TestEnv.h"
#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const fs::path kMedium = ORVI_MEDIUM;

TEST(Medium, HoldsTheTreeTheInstallerCopies) {
  EXPECT_TRUE(testenv::Executable(kMedium / "orvisetup.exe"));
  EXPECT_TRUE(testenv::Executable(kMedium / "setup"));
  EXPECT_EQ(testenv::Read(kMedium / "Orvelina" / "orvi43.ico"), testenv::Read(ORVI_ICON));
#if ORVI_HAVE_CONSOLE
  EXPECT_TRUE(testenv::Executable(kMedium / "Orvelina" / "orvi43.exe"));
#endif
  // The help is optional: without the source help, the medium is not checked for it.
  if (fs::exists(ORVI_HELP)) {
    EXPECT_EQ(testenv::Read(kMedium / "DOC" / "Helporvi.hlp"), testenv::Read(ORVI_HELP));
  }
}

TEST(Medium, TheLauncherStartsTheInstallerInTheMediumsFolder) {
  testenv::Folders env;
  // Starting from "/" means the installer's working folder can only equal the medium's folder if
  // the launcher changes to it itself.
  fs::current_path("/");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string launcher = (kMedium / "setup").string();
    ::execl(launcher.c_str(), launcher.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const fs::path proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  fs::path exe, cwd;
  // If the installer never appears within the loop, exe keeps the last link read, and the check
  // below then reports it.
  for (int i = 0; i < 200; ++i) {  // until the launcher has exec'd the installer (10 s at most)
    exe = fs::read_symlink(proc / "exe", ec);
    if (!ec && exe.filename() == "orvisetup.exe") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Read once the installer runs, so this is the folder the launcher left it in.
  cwd = fs::read_symlink(proc / "cwd", ec);
  ::kill(pid, SIGTERM);
  testenv::WaitBounded(pid, std::chrono::seconds(30), "the launcher");
  // Both sides are canonical because the /proc links hold resolved absolute paths, while kMedium
  // may be relative or go through symlinks.
  EXPECT_EQ(exe, fs::canonical(kMedium / "orvisetup.exe"));
  EXPECT_EQ(cwd, fs::canonical(kMedium));
}

}  // namespace
