// The built installer on a virtual X display, driven by the keyboard as an operator drives it,
// started from the home folder, each run with its own drive C and XDG folders.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"
#include "child_process.h"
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

  // xdotool with the display, ended after 30 s (an X server that stopped answering).
  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return testenv::RunBounded(args, display_.Name());
  }

  // Starts `program` in the home folder, as a file manager or a terminal there does; or in
  // `folder`, with ORVI_DRIVE_C set to `driveC`, its error output (the report) into `errors`.
  void Start(const fs::path& program, fs::path folder = {}, const std::string& driveC = {},
             const fs::path& errors = {}) {
    if (folder.empty()) folder = home;
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::setenv("DISPLAY", display_.Name().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::setenv("HOME", home.c_str(), 1);
      if (!driveC.empty()) ::setenv("ORVI_DRIVE_C", driveC.c_str(), 1);
      if (!errors.empty()) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(125);
      }
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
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


// Every entry under a folder with what it is (folder, link target, file bytes and mode).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    struct stat st{};
    ::lstat(it->path().c_str(), &st);
    const std::string rel = fs::relative(it->path(), root).string();
    if (S_ISLNK(st.st_mode)) out[rel] = "link " + fs::read_symlink(it->path()).string();
    else if (S_ISDIR(st.st_mode)) out[rel] = "folder";
    else if (S_ISREG(st.st_mode)) out[rel] = "file " + std::to_string(st.st_mode) + " " + Read(it->path());
    else out[rel] = "special " + std::to_string(st.st_mode);  // never opened: a FIFO would block
  }
  return out;
}

// A relative ORVI_DRIVE_C, started from a scratch folder through the built medium's launcher (which
// changes to the medium's folder) or its installer: drive C is that folder in the scratch folder;
// the medium stays byte for byte as it was, the report and the menu entry name the scratch folder.
TEST_F(InstallerOnX, ARelativeDriveCIsAFolderOfTheFolderItWasStartedFrom) {
  const auto before = Tree(kMedium);
  for (const char* program : {"setup", "orvisetup.exe"}) {
    SCOPED_TRACE(program);
    const fs::path scratch = env.root / ("scratch " + std::string(program));
    fs::create_directories(scratch);
    const fs::path report = env.root / "report.txt";
    fs::remove_all(env.data);
    fs::create_directories(env.data);
    Start(kMedium / program, scratch, "mydrive", report);
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
    EXPECT_EQ(ReturnUntilExit(), 0);
    const fs::path drive = scratch / "mydrive";
    EXPECT_EQ(Read(drive / "Dawnex" / "Orvelina" / "orvi43.exe"), Read(kMedium / "Orvelina" / "orvi43.exe"));
    EXPECT_NE(Read(report).find("Установка прошла успешно\nУстановлено в " + (drive / "Dawnex" / "Orvelina").string() + "\n"),
              std::string::npos)
        << Read(report);
    const std::string item = Read(env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop");
    EXPECT_EQ(testenv::ExecArguments(item),
              (std::vector<std::string>{"env", "ORVI_DRIVE_C=" + drive.string(),
                                        (drive / "Dawnex" / "Orvelina" / "orvi43.exe").string()}));
    EXPECT_FALSE(fs::exists(kMedium / "mydrive"));
    EXPECT_TRUE(Tree(kMedium) == before) << "the medium changed";
  }
}

// A FIFO in the medium's DOC folder: everything else is installed, the report names the FIFO.
TEST_F(InstallerOnX, AFifoInTheMediumIsNamedAndEverythingElseInstalled) {
  ASSERT_EQ(::mkfifo((medium / "DOC" / "pipe").c_str(), 0600), 0);
  const fs::path report = env.root / "report.txt";
  Start(medium / "setup", home, env.driveC.string(), report);
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
  EXPECT_EQ(ReturnUntilExit(), 0);
  EXPECT_NE(Read(report).find("Установка не выполнена. Ошибок: 1\nФайлы не скопированы, код ошибки 5: " +
                              (medium / "DOC" / "pipe").string() + " — особый файл (канал FIFO), не копируется\n"),
            std::string::npos)
      << Read(report);
  auto copied = Tree(medium);
  copied.erase("DOC/pipe");
  copied.erase("setup");
  copied.erase("orvisetup.exe");
  auto installed = Tree(Dawnex());
  installed.erase("orvisetup.lst");
  EXPECT_TRUE(installed == copied);
}

// A drive C on a full 1 MB file system (root mounts it; other users skip): the report names the
// host file that did not fit and says the disk is full.
TEST_F(InstallerOnX, AFullDriveCNamesTheFileThatDidNotFit) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a 1 MB tmpfs needs root";
  ASSERT_EQ(std::system(("mount -t tmpfs -o size=1m orvi-full '" + env.driveC.string() + "'").c_str()), 0);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{env.driveC};
  const fs::path report = env.root / "report.txt";
  Start(medium / "setup", home, env.driveC.string(), report);
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
  EXPECT_EQ(ReturnUntilExit(), 0);
  const std::string text = Read(report);
  const std::string at = "Файлы не скопированы, код ошибки 112: " + Dawnex().string() + "/";
  EXPECT_NE(text.find(at), std::string::npos) << text;
  EXPECT_NE(text.find(" — нет места на диске\n"), std::string::npos) << text;
}

// orvisetup.exe --uninstall, without a display: the installation goes, the operator's files stay.
TEST_F(InstallerOnX, UninstallTakesAwayTheInstallationAndKeepsTheOperatorsFiles) {
  Start(medium / "orvisetup.exe");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Handler()); }));
  EXPECT_EQ(ReturnUntilExit(), 0);
  testenv::Write(Dawnex() / "Orvelina" / "Orvi43.ini", "[LastFile]\nPath=\n");
  testenv::Write(Dawnex() / "Orvelina" / "Orvi43.orv", std::string(81920, '\x01'));
  int status = -1;
  const std::string out = testenv::Capture("env -u DISPLAY timeout 60 '" + (medium / "orvisetup.exe").string() +
                                               "' --uninstall 2>&1",
                                           &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Удаление завершено\n"), std::string::npos) << out;
  EXPECT_EQ(Read(Dawnex() / "Orvelina" / "Orvi43.ini"), "[LastFile]\nPath=\n");
  EXPECT_EQ(fs::file_size(Dawnex() / "Orvelina" / "Orvi43.orv"), 81920u);
  EXPECT_FALSE(fs::exists(Dawnex() / "Orvelina" / "orvi43.exe"));
  EXPECT_FALSE(fs::exists(Dawnex() / "DOC"));
  EXPECT_FALSE(fs::exists(Handler()));
  EXPECT_FALSE(fs::exists(env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop"));
  EXPECT_FALSE(fs::exists(env.config / "menus" / "applications-merged" / "progman-orvelina.menu"));
  EXPECT_EQ(testenv::DefaultApplication("application/x-orvfile"), "");
}
}  // namespace
