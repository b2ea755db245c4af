// Start-up with one bad file on drive C, and the signal shut-down: nothing the operator had on
// disk is lost, and the files that are fine still load.
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "show/CoderFile.h"
#include "pages/CoderPage.h"
#include "show/ColorFile.h"
#include "show/ShowMemory.h"
#include "console_fixture.h"

using namespace orvi;
namespace fs = std::filesystem;
using Kind = vcl::ScriptedDialogs::Kind;

namespace {

class StartUp : public Console {
 protected:
  fs::path Folder() const { return drive_ / "Dawnex" / "Orvelina"; }
  // A show of one scene with jump fades and no names.
  static std::string Show(std::size_t size = ShowFileSize) {
    std::string bytes(size, '\0');
    if (size > FadeStepsOfs + 256) {
      bytes[HdrLastScenePos] = 1;
      bytes[HdrTempoPos] = 44;
      std::fill(bytes.begin() + FadeStepsOfs, bytes.begin() + FadeStepsOfs + 256, '\xFF');
    }
    return bytes;
  }
  // A colour file as the console writes one: name colours in their planes, zeros elsewhere.
  static std::string Colours() {
    std::string bytes(ColorFileBytes, '\0');
    for (std::size_t i = 0; i < 1536; ++i) bytes[i] = static_cast<char>(128 + i % 100);
    return bytes;
  }
  // Output slot k takes channel 256 - k.
  static std::string ReversingTable() {
    std::string bytes(512, '\0');
    for (int k = 1; k <= 255; ++k) bytes[static_cast<std::size_t>(2 * k)] = static_cast<char>(256 - k);
    return bytes;
  }
  static void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  // Slots 1..5 of the latest frame once they are what is expected (no 0xFF in them, so no escapes).
  bool FirstSlotsBecome(const std::vector<int>& expected) {
    return WaitFor([&] {
      const auto frames = Frames();
      if (frames.empty()) return false;
      for (std::size_t k = 1; k <= expected.size(); ++k)
        if (frames.back().bytes[2 + k] != expected[k - 1]) return false;
      return true;
    });
  }
  struct Case {
    const char* what;
    const char* named;      // the file the error box names
    bool reversed;          // the reversing default table reaches the frames
    std::function<void(const fs::path& folder, const fs::path& dir)> spoil;
  };
  // A start-up with the good files on drive C and then `c` spoiling one: the error box names
  // it, the later steps run, the frames go through the table, and the close overwrites nothing.
  void StartWith(const Case& c) {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    Put(dir_ / "show.orv", Show());
    Put(Folder() / "Orvi43.col", Colours());
    Put(Folder() / "Orvi43.ovc", ReversingTable());
    Put(Folder() / "Orvi43.ini", "[LastFile]\nPath=" + (dir_ / "show.orv").string() + "\n");
    c.spoil(Folder(), dir_);
    const std::string colours = ReadAll(Folder() / "Orvi43.col");
    const std::string table = ReadAll(Folder() / "Orvi43.ovc");
    dialogs.Clear();
    fs::remove(dir_ / "frames");

    TBaseForm& f = Start();
    const auto errors = dialogs.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_TRUE(errors[0].contains(c.named)) << c.what << ": " << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("basic_filebuf")) << c.what;
    // The later steps ran: the name boxes were coloured, the table page and its label filled.
    EXPECT_FALSE(Coder(f)->LabelCoder->text() == "Имя Кодера") << c.what;

    // Channels 1..5 at 11..15 and 251..255 at 205..201: the table decides what slots 1..5 send.
    ShowImage& m = f.State().ShowMemory();
    const int adr = RaschetAdr(m[HdrCurScenePos]);
    for (int k = 1; k <= 5; ++k) {
      m[static_cast<std::size_t>(adr + k)] = static_cast<std::uint8_t>(10 + k);
      m[static_cast<std::size_t>(adr + 256 - k)] = static_cast<std::uint8_t>(200 + k);
    }
    f.PublishTickInputs();
    const std::vector<int> expected =
        c.reversed ? std::vector<int>{201, 202, 203, 204, 205} : std::vector<int>{11, 12, 13, 14, 15};
    EXPECT_TRUE(FirstSlotsBecome(expected)) << c.what;

    dialogs.AnswerFile(std::nullopt);
    f.close();
    f.close();  // past a settings step that failed once
    EXPECT_TRUE(f.Engine().Stopped()) << c.what;
    EXPECT_TRUE(ReadAll(Folder() / "Orvi43.col") == colours) << c.what;
    EXPECT_TRUE(ReadAll(Folder() / "Orvi43.ovc") == table) << c.what;
    form.reset();
    fs::permissions(Folder() / "Orvi43.ini", fs::perms::owner_all, fs::perm_options::add);
  }
  // Runs this test again in a child process as the unprivileged user 65534, in folders of its
  // own under the temporary folder; passes when the child ran it and passed.
  void RerunUnprivileged() {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("TMPDIR", QString::fromStdString(home.string()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                            QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.") && !out.contains("SKIPPED")) << out.toStdString();
  }
};

}  // namespace

TEST_F(StartUp, EachBadFileIsReportedByNameTheStepsAfterItRunAndNothingOnDiskIsOverwritten) {
  const Case cases[] = {
      {"short show", "show.orv", true, []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) { Put(dir / "show.orv", Show(1000)); }},
      {"short colour file", "Orvi43.col", true, []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) { Put(folder / "Orvi43.col", std::string(100, 'c')); }},
      {"short table", "short.ovc", false,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         Put(folder / "short.ovc", ReversingTable().substr(0, 300));
         Put(folder / "Orvi43.ini", "[LastFile]\nPath=" + (dir / "show.orv").string() +
                                            "\nCoder=C:\\DAWNEX\\ORVELINA\\short.ovc\n");
       }},
      {"settings folder", "Orvi43.ini", true,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         fs::remove(folder / "Orvi43.ini");
         fs::create_directories(folder / "Orvi43.ini" / "inside");
       }},
      {"settings FIFO", "Orvi43.ini", true,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         fs::remove(folder / "Orvi43.ini");
         ASSERT_EQ(::mkfifo((folder / "Orvi43.ini").c_str(), 0600), 0);
       }},
  };
  Devices("S1\tBox\n");
  for (const Case& c : cases) StartWith(c);
}

// Root reads any file, so as root the case runs again in a child process of an unprivileged user.
TEST_F(StartUp, AnUnreadableSettingsFileIsReportedByNameAndTheRestStillLoads) {
  if (::geteuid() == 0) {
    RerunUnprivileged();
    return;
  }
  Devices("S1\tBox\n");
  StartWith({"unreadable settings", "Orvi43.ini", true,
             []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
               fs::permissions(folder / "Orvi43.ini", fs::perms::none);
             }});
}

TEST_F(StartUp, WithNoTableRememberedAnExistingDefaultTableIsLoadedNotOverwritten) {
  Put(Folder() / "Orvi43.ovc", ReversingTable());
  TBaseForm& f = Start();
  EXPECT_EQ(f.State().CoderTab[1], 255);
  EXPECT_EQ(f.State().CoderTab[255], 1);
  EXPECT_EQ(SaveDialogCoder(f).FileName, QString(DefaultCoderFilePath));
  EXPECT_EQ(Coder(f)->LabelCoder->text(), "Orvi43.ovc");
  EXPECT_TRUE(dialogs.Texts(Kind::Error).empty());
  EXPECT_TRUE(ReadAll(Folder() / "Orvi43.ovc") == ReversingTable());
}

TEST_F(StartUp, TheSignalShutDownWritesTheShowToTheAutosaveFileAndTheSettingsWithNoDialog) {
  Devices("S1\tBox\n");
  TBaseForm& f = Start();
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  f.State().ShowMemory()[RaschetAdr(0) + 7] = 99;
  f.State().KonveyrFiles[2] = "C:\\Shows\\three.orv";
  f.ShutDownOnSignal();
  EXPECT_TRUE(dialogs.Calls().empty());
  EXPECT_TRUE(f.Engine().Stopped());
  EXPECT_FALSE(f.Link().PollingOn());
  const std::string autosave = ReadAll(Folder() / "Orvi43.orv");
  ASSERT_EQ(autosave.size(), std::size_t(ShowFileSize));
  EXPECT_EQ(std::memcmp(autosave.data(), f.State().ShowMemory().data(), ShowFileSize), 0);
  EXPECT_NE(ReadAll(Folder() / "Orvi43.ini").find("File03=C:\\Shows\\three.orv\n"), std::string::npos);
}
