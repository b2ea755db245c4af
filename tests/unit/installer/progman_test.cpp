// The DDE conversation and the Program Manager stand-in with its freedesktop menu.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "progman/dde.h"
#include "progman/progman.h"

namespace fs = std::filesystem;
using testenv::Read;

namespace {

// The installer's two macro texts.
const std::string kGroup = "[CreateGroup(Orvelina,)]";
// This macro holds nine comma-separated arguments; some are blank, and one starts with a space.
// Its exact length is pinned below.
const std::string kItem =
    "[AddItem(C:\\Dawnex\\Orvelina\\orvi43.exe,Orvelina 4.3,C:\\DAWNEX\\ORVELINA\\orvi43.ico,0, , , C:\\Dawnex\\,,)]";

// Before each test, the medium is copied under driveC/Dawnex, so the program and icon named by the
// C:\Dawnex paths exist on the host.
class ProgramManager : public ::testing::Test {
 protected:
  void SetUp() override {
    env.MakeMedium(ORVI_TEST_ICON);
    // The installed tree, as the copy leaves it.
    fs::create_directories(env.driveC / "Dawnex");
    fs::copy(env.medium, env.driveC / "Dawnex", fs::copy_options::recursive);
  }
  testenv::Folders env;
};

// The lengths fix the exact bytes of both macros, so any change to their spaces or commas shows up
// here first.
TEST_F(ProgramManager, TheInstallerTextsHaveTheirLengths) {
  EXPECT_EQ(kGroup.size(), 24u);
  EXPECT_EQ(kItem.size(), 103u);
}

TEST_F(ProgramManager, ParsesTheInstallerCommands) {
  std::vector<progman::Command> cmds;
  ASSERT_TRUE(progman::ParseMacro(kItem, cmds));
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].name, "AddItem");
  // Arguments keep their spaces exactly: " " stays a single space and " C:\Dawnex\" keeps its
  // leading space. The two trailing commas produce two empty arguments.
  const std::vector<std::string> args = {"C:\\Dawnex\\Orvelina\\orvi43.exe", "Orvelina 4.3",
                                         "C:\\DAWNEX\\ORVELINA\\orvi43.ico", "0", " ", " ", " C:\\Dawnex\\", "", ""};
  EXPECT_EQ(cmds[0].args, args);
  // Double quotes protect the comma inside them and stay part of the argument. This call leaves
  // two commands in cmds where the earlier one left one, so cmds is refilled on each call rather
  // than appended to.
  ASSERT_TRUE(progman::ParseMacro("[CreateGroup(\"a,b\")][ShowGroup(x,1)]", cmds));
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].args, std::vector<std::string>{"\"a,b\""});
  // Each of these is refused: empty text, no brackets, an unclosed bracket, an unclosed
  // parenthesis, and a command with no name.
  for (const char* bad : {"", "CreateGroup(x)", "[CreateGroup(x)", "[CreateGroup(x]", "[(x)]"})
    EXPECT_FALSE(progman::ParseMacro(bad, cmds)) << bad;
}

TEST_F(ProgramManager, MakesTheGroupAndItemRealAsAFreedesktopMenu) {
  progman::ProgramManager pm;
  ASSERT_TRUE(pm.ExecuteMacro(kGroup));
  ASSERT_TRUE(pm.ExecuteMacro(kItem));

  // The group name is turned into the slug "orvelina" and prefixed with "progman-". That one stem
  // names the directory file, the merged menu and the menu category.
  const std::string directory = Read(env.data / "desktop-directories" / "progman-orvelina.directory");
  EXPECT_NE(directory.find("Type=Directory\n"), std::string::npos);
  EXPECT_NE(directory.find("Name=Orvelina\n"), std::string::npos);
  const std::string menu = Read(env.config / "menus" / "applications-merged" / "progman-orvelina.menu");
  EXPECT_NE(menu.find("<Directory>progman-orvelina.directory</Directory>"), std::string::npos);
  EXPECT_NE(menu.find("<Category>X-Progman-orvelina</Category>"), std::string::npos);

  // The entry's file name joins the group slug and the item slug; "Orvelina 4.3" becomes
  // orvelina-4-3.
  const fs::path entryFile = env.data / "applications" / "progman-orvelina-orvelina-4-3.desktop";
  EXPECT_EQ(pm.DesktopFile("Orvelina", "Orvelina 4.3"), entryFile);
  const std::string entry = Read(entryFile);
  const std::string exe = (env.driveC / "Dawnex" / "Orvelina" / "orvi43.exe").string();
  EXPECT_NE(entry.find("Name=Orvelina 4.3\n"), std::string::npos);
  // The item starts the console on the drive C it was made on, wherever the desktop's own is.
  EXPECT_EQ(testenv::ExecArguments(entry),
            (std::vector<std::string>{"env", "ORVI_DRIVE_C=" + env.driveC.string(), exe}))
      << entry;
  // Desktops hide the item while that program is missing.
  EXPECT_NE(entry.find("TryExec=" + exe + "\n"), std::string::npos) << entry;
  // The working folder comes from the seventh argument, " C:\Dawnex\". Its leading space is
  // dropped and C: is mapped to env.driveC.
  EXPECT_NE(entry.find("Path=" + (env.driveC / "Dawnex").string() + "\n"), std::string::npos) << entry;
  // The icon name matches the entry's file stem. Its PNG is placed under hicolor/256x256/apps, as
  // checked below.
  EXPECT_NE(entry.find("Icon=progman-orvelina-orvelina-4-3\n"), std::string::npos) << entry;
  // A registered main category for desktops that do not read the merged menu.
  EXPECT_NE(entry.find("Categories=Utility;X-Progman-orvelina;\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(env.data / "icons" / "hicolor" / "256x256" / "apps" / "progman-orvelina-orvelina-4-3.png"));

  // Which returns an empty string when the tool is not installed. The ASSERT then ends the test
  // instead of running an empty command.
  const std::string validator = testenv::Which("desktop-file-validate");
  ASSERT_FALSE(validator.empty()) << "desktop-file-validate (desktop-file-utils) is needed";
  for (const fs::path& f : {entryFile, env.data / "desktop-directories" / "progman-orvelina.directory"}) {
    int status = -1;
    std::string out = testenv::Capture(validator + " '" + f.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    // Even hints count as failures: the validator must print nothing at all, not merely exit with
    // 0.
    EXPECT_EQ(out, "") << f;  // no error, warning or hint
  }
}

TEST_F(ProgramManager, KeepsALogOfTheMacrosByteForByte) {
  progman::ProgramManager pm;
  // The length 24 is given explicitly so the final NUL is kept; constructing from a plain char
  // pointer would stop at that NUL. The count is 13 + 3 + 3 + 1 + 3 + 1.
  const std::string odd = std::string("[CreateGroup(\xCE\xF0\xE2,)]\n[x]\0", 24);  // Windows-1251, a newline, a NUL
  pm.ExecuteMacro(kGroup);
  pm.ExecuteMacro(kItem);
  pm.ExecuteMacro(odd);
  // Every macro is logged in the order received, whatever its result. ReadLog must give back the
  // same three strings, so the file has to keep the newline inside odd separate from the
  // boundaries between entries.
  EXPECT_EQ(pm.Log(), (std::vector<std::string>{kGroup, kItem, odd}));
  EXPECT_EQ(progman::ProgramManager::ReadLog(pm.LogFile()), (std::vector<std::string>{kGroup, kItem, odd}));
}

TEST_F(ProgramManager, NamesInWindows1251BecomeUtf8) {
  progman::ProgramManager pm;
  const std::string group = "\xCE\xF0\xE2\xE5\xEB\xE8\xED\xE0";  // "Орвелина" in Windows-1251
  ASSERT_TRUE(pm.ExecuteMacro("[CreateGroup(" + group + ",)]"));
  // DirectoryFile is given the raw Windows-1251 bytes, the same form the macro used.
  const std::string directory = Read(pm.DirectoryFile(group));
  EXPECT_NE(directory.find("Name=Орвелина\n"), std::string::npos) << directory;
  // Two different non-ASCII names must map to different files, so the slug does not collapse such
  // letters into one common form.
  EXPECT_NE(pm.DirectoryFile(group), pm.DirectoryFile("\xD1\xE2\xE5\xF2"));
}

TEST_F(ProgramManager, AnItemOfTheSameNameReplacesTheOldOne) {
  // Each round uses a fresh ProgramManager running the same two macros. The second round must
  // overwrite the first round's entry rather than add another.
  for (int round = 0; round < 2; ++round) {
    progman::ProgramManager pm;
    ASSERT_TRUE(pm.ExecuteMacro(kGroup));
    ASSERT_TRUE(pm.ExecuteMacro(kItem));
  }
  int entries = 0;
  // Each .desktop file adds the bool, counted as 0 or 1.
  for (const auto& e : fs::directory_iterator(env.data / "applications")) entries += e.path().extension() == ".desktop";
  EXPECT_EQ(entries, 1);
}

TEST_F(ProgramManager, RefusesWhatItCannotDo) {
  progman::ProgramManager pm;
  // The fixture starts with no groups, so AddItem has no group to add to.
  EXPECT_FALSE(pm.ExecuteMacro(kItem));  // no group yet
  EXPECT_FALSE(pm.ExecuteMacro("[Reboot()]"));
  EXPECT_FALSE(pm.ExecuteMacro("[CreateGroup(,)]"));
  EXPECT_FALSE(pm.ExecuteMacro("[ShowGroup(Unknown,1)]"));
  EXPECT_TRUE(pm.ExecuteMacro(kGroup));
  // Only drive C: is mapped to a host folder; a program on D: is refused.
  EXPECT_FALSE(pm.ExecuteMacro("[AddItem(D:\\x.exe,X)]"));  // only drive C: maps
}

// Programs whose paths hold what Exec must quote, or a '=' that env would take for a setting: the
// entry, run as a desktop runs it (without ORVI_DRIVE_C), starts that program on this drive C, in
// the item's working folder; desktop-file-validate finds nothing to say.
TEST_F(ProgramManager, ExecStartsTheProgramOnThisDriveC) {
  // The recording console writes what it observes into this file. The expected contents, checked
  // below, are the drive C and the working folder.
  const std::string record = (env.root / "ran").string();
  struct Case {
    const char* windowsPath;
    fs::path hostPath;
  } cases[] = {
      {"C:\\Dawnex\\My $dir\\a`b%c.exe", env.driveC / "Dawnex" / "My $dir" / "a`b%c.exe"},
      {"C:\\Dawnex\\a=b\\\"q\" d.exe", env.driveC / "Dawnex" / "a=b" / "\"q\" d.exe"},
  };
  for (const Case& c : cases) {
    testenv::Write(c.hostPath, testenv::RecordingConsole(record), true);
    // The old record is removed so that the first case's output cannot satisfy the second case.
    fs::remove(record);
    progman::ProgramManager pm;
    ASSERT_TRUE(pm.ExecuteMacro(kGroup));
    // The icon argument is empty and the working folder is C:\Dawnex\, so the entry runs the
    // program from driveC/Dawnex.
    ASSERT_TRUE(pm.ExecuteMacro(std::string("[AddItem(") + c.windowsPath + ",Odd,, , , , C:\\Dawnex\\,,)]"))
        << c.windowsPath;
    const std::string entry = Read(pm.DesktopFile("Orvelina", "Odd"));
    EXPECT_EQ(testenv::LaunchEntry(entry), 0) << entry;
    // The expected working folder is canonicalised, so it is compared as the resolved path of
    // driveC/Dawnex.
    EXPECT_EQ(Read(record), env.driveC.string() + "\n" + fs::canonical(env.driveC / "Dawnex").string() + "\n")
        << entry;
    int status = -1;
    std::string out =
        testenv::Capture("desktop-file-validate '" + pm.DesktopFile("Orvelina", "Odd").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "") << entry;
  }
}

// Each test gets a fresh in-process bus. env gives each test its own folders.
class Conversation : public ::testing::Test {
 protected:
  testenv::Folders env;
  dde::Bus bus;
};

TEST_F(Conversation, SendsTheWholeMacroToTheServer) {
  struct Echo : dde::Server {
    std::vector<std::string> got;
    bool ExecuteMacro(std::string_view m) override {
      got.emplace_back(m);
      return true;
    }
  } server;
  // The server registers as "PROGMAN"/"PROGMAN", but the client asks for "progman"/"Progman", so
  // service and topic are matched without regard to case.
  bus.Register("PROGMAN", "PROGMAN", &server);
  dde::TDdeClientConv conv(bus);
  int idles = 0;
  conv.SetIdle([&] { ++idles; });
  conv.SetLink("progman", "Progman");
  ASSERT_TRUE(conv.OpenLink());
  // 5002 bytes in total, so a macro cut at any smaller buffer size would not match what the server
  // received.
  const std::string longMacro = "[" + std::string(5000, 'x') + "]";
  EXPECT_TRUE(conv.ExecuteMacro(longMacro.c_str(), false));
  conv.CloseLink();
  // Once CloseLink has run, ExecuteMacro fails and nothing more reaches the server.
  EXPECT_FALSE(conv.ExecuteMacro("[x]", false));
  EXPECT_EQ(server.got, std::vector<std::string>{longMacro});
  EXPECT_GE(idles, 2);  // it dispatched events while waiting
  // The server answered at once, so the client never asked for it to be started.
  EXPECT_TRUE(bus.StartRequests().empty());
}

// With nothing registered, OpenLink asks once for the service to be started. It records "PROGMAN
// PROGMAN" (service and topic joined by a space) and then fails.
TEST_F(Conversation, WithNoServerTheFallbackStartsNothing) {
  dde::TDdeClientConv conv(bus);
  conv.SetLink("PROGMAN", "PROGMAN");
  EXPECT_FALSE(conv.OpenLink());
  EXPECT_FALSE(conv.ExecuteMacro(kGroup.c_str(), false));
  EXPECT_EQ(bus.StartRequests(), std::vector<std::string>{"PROGMAN PROGMAN"});
}

// The idle hook registers the server only after a start request has appeared, like a program
// started on demand. OpenLink succeeding shows that the client tries the connection again after
// dispatching idle work.
TEST_F(Conversation, AServerThatAnswersTheRetryIsUsed) {
  progman::ProgramManager pm;
  dde::TDdeClientConv conv(bus);
  bool registered = false;
  conv.SetIdle([&] {
    if (!bus.StartRequests().empty() && !registered) {
      pm.Serve(bus);
      registered = true;
    }
  });
  conv.SetLink("PROGMAN", "PROGMAN");
  EXPECT_TRUE(conv.OpenLink());
  EXPECT_TRUE(conv.ExecuteMacro(kGroup.c_str(), false));
}

}  // namespace
