// The built installer on a virtual X display, driven by the keyboard as an operator drives it,
// started from the home folder, each run with its own drive C and XDG folders.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"
#include "virtual_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testenv::Read;

namespace {

const fs::path kMedium = ORVI_MEDIUM;

class InstallerOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testenv::Which("Xvfb").empty() || testenv::Which("xdotool").empty())
      GTEST_SKIP() << "Xvfb and xdotool are needed";
    if (!fs::exists(kMedium / "Orvelina" / "orvi43.exe")) GTEST_SKIP() << "the medium holds no console";
    ASSERT_FALSE(display_.Name().empty());
    medium = env.root / "the medium";  // a blank in the path
    fs::copy(kMedium, medium, fs::copy_options::recursive);
    home = env.root / "home";
    testenv::Write(home / ".ssh" / "id_ed25519", "private key");
    testenv::Write(home / "notes.txt", "notes");
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("DISPLAY", display_.Name().c_str(), 1);
      std::vector<char*> a;
      for (auto& s : args) a.push_back(s.data());
      a.push_back(nullptr);
      ::execvp(a[0], a.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts `program` in the home folder, as a file manager or a terminal there does.
  void Start(const fs::path& program) {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::setenv("DISPLAY", display_.Name().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::setenv("HOME", home.c_str(), 1);
      if (::chdir(home.c_str()) != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_EQ(Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(pid_), "--name", ".", "windowfocus", "--sync"}), 0);
  }

  // Waits (30 s at most) until `done` holds.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return done();
  }

  // Presses Return every 100 ms until the program ends (30 s at most): the presses before the
  // report reach no button; the report's button, focused, closes the window. The exit status, or
  // -1 if it did not end.
  int ReturnUntilExit() {
    int status = 0;
    for (int i = 0; i < 300; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      Xdotool({"key", "Return"});
      std::this_thread::sleep_for(100ms);
    }
    return -1;
  }

  // The association's handler is the last thing the installation writes before its report.
  fs::path Handler() const { return env.data / "applications" / "registry-orvfile.desktop"; }
  fs::path Dawnex() const { return env.driveC / "Dawnex"; }

  void ExpectNothingOfHome() {
    EXPECT_EQ(testenv::NamesUnder(env.driveC, {".ssh", "id_ed25519", "notes"}), std::vector<fs::path>{});
  }


  VirtualDisplay display_;
  testenv::Folders env;
  fs::path medium, home;
  pid_t pid_ = -1;
};

// Return starts the installation; a second Return 600 ms later, while nothing shows yet, cancels
// nothing. The report's button has the focus at the end: Return then closes the installer.
TEST_F(InstallerOnX, ReturnTwiceInstallsTheConsole) {
  Start(medium / "orvisetup.exe");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  std::this_thread::sleep_for(600ms);
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); })) << "the installation stopped before its step 4";
  EXPECT_EQ(ReturnUntilExit(), 0);

  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "orvi43.exe"), Read(medium / "Orvelina" / "orvi43.exe"));
  EXPECT_TRUE(testenv::Executable(Dawnex() / "Orvelina" / "orvi43.exe"));
  EXPECT_FALSE(fs::exists(Dawnex() / "setup"));
  EXPECT_FALSE(fs::exists(Dawnex() / "orvisetup.exe"));
  ExpectNothingOfHome();
  const std::string item = Read(env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop");
  const std::string exe = (Dawnex() / "Orvelina" / "orvi43.exe").string();
  EXPECT_EQ(testenv::ExecArguments(item), (std::vector<std::string>{"env", "ORVI_DRIVE_C=" + env.driveC.string(), exe}));
  for (const fs::path& entry : {env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop", Handler()}) {
    int status = -1;
    const std::string out = testenv::Capture("desktop-file-validate '" + entry.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "") << entry;
  }
}

// The installer's program alone in the home folder: that folder is not copied anywhere.
TEST_F(InstallerOnX, AloneInTheHomeFolderItCopiesNothing) {
  fs::copy_file(medium / "orvisetup.exe", home / "orvisetup.exe");
  fs::permissions(home / "orvisetup.exe", fs::perms::owner_all);
  Start(home / "orvisetup.exe");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
  EXPECT_EQ(ReturnUntilExit(), 0);
  EXPECT_TRUE(fs::is_directory(Dawnex()));
  // Nothing but the list of what the installation wrote, for --uninstall.
  EXPECT_EQ(testenv::NamesUnder(Dawnex(), {""}), std::vector<fs::path>{Dawnex() / "orvisetup.lst"});
  ExpectNothingOfHome();
}

// Drive C as scripts/run lays it out (the console's folder with its data files, the help; no
// console): the installation puts the console into that folder.
TEST_F(InstallerOnX, ADriveCLaidOutForTheConsoleGetsTheConsole) {
  testenv::Write(Dawnex() / "Orvelina" / "Orvi43.ini", "[LastFile]\nPath=\n");
  testenv::Write(Dawnex() / "DOC" / "Helporvi.hlp", "help\n");
  Start(medium / "orvisetup.exe");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
  EXPECT_EQ(ReturnUntilExit(), 0);
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "orvi43.exe"), Read(medium / "Orvelina" / "orvi43.exe"));
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "Orvi43.ini"), "[LastFile]\nPath=\n");
  EXPECT_FALSE(fs::exists(Dawnex() / "Orvelina - Copy"));
}

}  // namespace
