// The built console's file dialogs with drive-C names: what they write, read back from disk.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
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

namespace {

// Every name under `root` that holds a drive form ("C:" and a backslash), as a stray file would.
std::vector<std::string> DriveFormNames(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.find(':') != std::string::npos || name.find('\\') != std::string::npos) out.push_back(e.path().string());
  }
  return out;
}

bool WaitFor(const std::function<bool()>& reached, std::chrono::seconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!reached()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class FileDialogsOnDriveC : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
    dir_ = fs::temp_directory_path() / ("orvi-files-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sim");
    fs::create_directories(Folder());
    fs::create_directories(Cwd());
    std::ofstream(dir_ / "sim" / "devices") << "E2E0001\tUSB DMX\n";
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  fs::path DriveC() const { return dir_ / "drive_c"; }
  fs::path Folder() const { return DriveC() / "Dawnex" / "Orvelina"; }
  // The console's current folder, where a drive-C name taken as a plain name would land.
  fs::path Cwd() const { return dir_ / "cwd"; }

  void Launch() {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (::chdir(Cwd().c_str()) != 0) ::_exit(126);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("DISPLAY", display_.Name().c_str(), 1);
      setenv("ORVI_D2XX_SIM", (dir_ / "sim").c_str(), 1);
      setenv("ORVI_DRIVE_C", DriveC().c_str(), 1);
      ::execl(ORVI43_EXE, ORVI43_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // One SIGTERM ends the console with no dialog; its exit status, -1 when it did not end in 5 s.
  int Terminate() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 5s);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // xdotool on the display, at most 20 s; its output.
  std::string Xdo(const std::vector<std::string>& args, bool* ok = nullptr) {
    std::string command = "DISPLAY=" + display_.Name() + " " + testenv::Bounded("xdotool", 20);
    for (const std::string& a : args) command += " '" + a + "'";
    int status = -1;
    const std::string out = testenv::Capture(command, &status);
    if (ok) *ok = status == 0;
    return out;
  }
  bool Key(const std::string& keys) {
    bool ok = false;
    Xdo({"key", "--clearmodifiers", keys}, &ok);
    return ok;
  }
  // The console's visible windows.
  std::vector<std::string> Windows() {
    std::vector<std::string> ids;
    const std::string out = Xdo({"search", "--onlyvisible", "--pid", std::to_string(pid_)});
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      if (end > at) ids.push_back(out.substr(at, end - at));
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return ids;
  }
  bool WaitWindows(std::size_t count) {
    return WaitFor([&] { return Windows().size() == count; });
  }
  // Focuses the window the console mapped last (a dialog over the main window).
  bool FocusTop() {
    const auto ids = Windows();
    bool ok = false;
    if (!ids.empty()) Xdo({"windowfocus", "--sync", ids.back()}, &ok);
    return ok;
  }
  // Waits for the main window alone and keeps its id.
  bool WaitMain() {
    if (!WaitWindows(1)) return false;
    main_ = Windows().front();
    return true;
  }
  bool FocusMain() {
    bool ok = false;
    Xdo({"windowfocus", "--sync", main_}, &ok);
    return ok;
  }
  // A click at a point of the main window.
  bool Click(int x, int y) {
    bool ok = false;
    Xdo({"mousemove", "--window", main_, std::to_string(x), std::to_string(y), "click", "1"}, &ok);
    return ok;
  }

  VirtualDisplay display_;
  fs::path dir_;
  pid_t pid_ = -1;
  std::string main_;
};

std::string IdentityTable() {
  std::string bytes(512, '\0');
  for (int i = 0; i < 256; ++i) bytes[std::size_t(2 * i)] = static_cast<char>(i);
  return bytes;
}

}  // namespace

TEST_F(FileDialogsOnDriveC, TheRecodingTableSaveProposesItsDriveCFileAndReturnWritesThatFile) {
  // A fresh drive C: no settings, so the start-up writes the default table "C:\DAWNEX\ORVELINA\Orvi43.ovc"
  // and both table dialogs hold that name.
  Launch();
  const fs::path table = Folder() / "Orvi43.ovc";
  ASSERT_TRUE(WaitFor([&] { return testenv::Read(table) == IdentityTable(); }));
  ASSERT_TRUE(WaitMain());
  std::ofstream(table, std::ios::binary) << std::string(512, 'x');  // old bytes the save must replace

  // The "DMX coder" page, its Save button, Return in the dialog.
  ASSERT_TRUE(Click(633, 80));
  ASSERT_TRUE(Click(831, 141));
  ASSERT_TRUE(WaitWindows(2)) << "no Save dialog";
  ASSERT_TRUE(FocusTop());
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitFor([&] { return testenv::Read(table) == IdentityTable(); })) << "the drive-C table kept its old bytes";
  ASSERT_TRUE(WaitWindows(1));
  EXPECT_EQ(Terminate(), 0);

  EXPECT_TRUE(fs::is_empty(Cwd()));
  EXPECT_EQ(DriveFormNames(dir_), std::vector<std::string>{});
  // The settings remember the file that was written.
  EXPECT_NE(testenv::Read(Folder() / "Orvi43.ini").find("Coder=" + table.string() + "\n"), std::string::npos)
      << testenv::Read(Folder() / "Orvi43.ini");
}

TEST_F(FileDialogsOnDriveC, SaveAsProposesTheHeldDriveCShowAndTakesTypedDriveCNamesAsFilesOnDriveC) {
  // A show of two scenes (channel 1 at 77, then 10), the second current, remembered by its
  // drive-C name as an older console wrote it.
  std::string show(81920, '\0');
  show[131] = 1;
  show[132] = 1;
  show[133] = 44;
  for (std::size_t c = 0; c < 256; ++c) show[256 + c] = static_cast<char>(255);
  show[16384 + 1] = 77;
  show[16384 + 256 + 1] = 10;
  fs::create_directories(DriveC() / "Shows");
  const fs::path held = DriveC() / "Shows" / "a.orv";
  std::ofstream(held, std::ios::binary) << show;
  std::ofstream(Folder() / "Orvi43.ini") << "[LastFile]\nPath=C:\\Shows\\a.orv\n";
  const auto edited = [](const std::string& bytes) {
    return bytes.size() == 81920 && bytes.compare(0, 38, "it is DMX512 File Orvelina USB Ver 4.3") == 0 &&
           bytes[16384 + 256 + 1] == 77;
  };

  Launch();
  ASSERT_TRUE(WaitMain());
  ASSERT_TRUE(FocusMain());
  ASSERT_TRUE(Key("ctrl+p"));  // an edit: the previous scene copied into the current one
  // Ctrl+W, Return: the proposed name is the held show on drive C, which exists, so the dialog
  // asks before replacing it; Yes (Shift+Tab from the default No, then Return) writes it.
  ASSERT_TRUE(Key("ctrl+w"));
  ASSERT_TRUE(WaitWindows(2)) << "no Save dialog";
  ASSERT_TRUE(FocusTop());
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitWindows(3)) << "no question before replacing the held show";
  ASSERT_TRUE(FocusTop());
  ASSERT_TRUE(Key("shift+Tab"));
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitFor([&] { return edited(testenv::Read(held)); })) << "the held show kept its old bytes";
  ASSERT_TRUE(WaitWindows(1));

  // Names typed in drive-C form, in any case and with either slash, are files on drive C.
  struct Typed {
    const char* text;
    fs::path file;
  };
  for (const Typed& t : {Typed{"c:\\SHOWS\\b.orv", DriveC() / "Shows" / "b.orv"},
                         Typed{"C:/Shows/c", DriveC() / "Shows" / "c.orv"}}) {
    SCOPED_TRACE(t.text);
    ASSERT_TRUE(FocusMain());
    ASSERT_TRUE(Key("ctrl+w"));
    ASSERT_TRUE(WaitWindows(2)) << "no Save dialog";
    ASSERT_TRUE(FocusTop());
    ASSERT_TRUE(Key("ctrl+a"));
    bool typed = false;
    Xdo({"type", "--delay", "20", t.text}, &typed);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitFor([&] { return edited(testenv::Read(t.file)); })) << t.file;
    ASSERT_TRUE(WaitWindows(1));
  }
  EXPECT_EQ(Terminate(), 0);

  EXPECT_TRUE(fs::is_empty(Cwd()));
  EXPECT_EQ(DriveFormNames(dir_), std::vector<std::string>{});
  EXPECT_NE(testenv::Read(Folder() / "Orvi43.ini").find("Path=" + (DriveC() / "Shows" / "c.orv").string() + "\n"),
            std::string::npos)
      << testenv::Read(Folder() / "Orvi43.ini");
}
