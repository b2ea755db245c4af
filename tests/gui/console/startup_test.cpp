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
#include "show/ShowFile.h"
#include "show/ShowMemory.h"
#include "sysutils/sysutils.h"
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
    const char* why;        // and what the box says of it
    bool reversed;          // the reversing default table reaches the frames
    std::function<void(const fs::path& folder, const fs::path& dir)> spoil;
  };
  // A start-up with the good files on drive C and then `c` spoiling one: the error box names
  // it, the later steps run, the frames go through the table, and the close overwrites nothing.
  void StartWith(const Case& c) {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    fs::remove_all(dir_ / "show.orv");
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
    EXPECT_TRUE(errors[0].contains(c.why)) << c.what << ": " << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("basic_filebuf")) << c.what;
    // The later steps ran: the name boxes were coloured, the table page and its label filled.
    EXPECT_FALSE(Named<QLabel>(f, "LabelCoder")->text() == "Имя Кодера") << c.what;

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
      {"short show", "show.orv", "Read beyond end of file", true, []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) { Put(dir / "show.orv", Show(1000)); }},
      {"short colour file", "Orvi43.col", "Read beyond end of file", true, []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) { Put(folder / "Orvi43.col", std::string(100, 'c')); }},
      {"short table", "short.ovc", "Read beyond end of file", false,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         Put(folder / "short.ovc", ReversingTable().substr(0, 300));
         Put(folder / "Orvi43.ini", "[LastFile]\nPath=" + (dir / "show.orv").string() +
                                            "\nCoder=C:\\DAWNEX\\ORVELINA\\short.ovc\n");
       }},
      {"settings folder", "Orvi43.ini", "is a folder, not a file", true,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         fs::remove(folder / "Orvi43.ini");
         fs::create_directories(folder / "Orvi43.ini" / "inside");
       }},
      {"settings FIFO", "Orvi43.ini", "is a pipe (FIFO), not a file", true,
       []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         fs::remove(folder / "Orvi43.ini");
         ASSERT_EQ(::mkfifo((folder / "Orvi43.ini").c_str(), 0600), 0);
       }},
      // A remembered show that is no file: named in a box that says what stands there.
      {"show folder", "show.orv", "is a folder, not a file", true,
       []([[maybe_unused]] const fs::path& folder, const fs::path& dir) {
         fs::remove(dir / "show.orv");
         fs::create_directories(dir / "show.orv");
       }},
      {"show FIFO", "show.orv", "is a pipe (FIFO), not a file", true,
       []([[maybe_unused]] const fs::path& folder, const fs::path& dir) {
         fs::remove(dir / "show.orv");
         ASSERT_EQ(::mkfifo((dir / "show.orv").c_str(), 0600), 0);
       }},
      {"show linked to /dev/zero", "show.orv", "is a device, not a file", true,
       []([[maybe_unused]] const fs::path& folder, const fs::path& dir) {
         fs::remove(dir / "show.orv");
         fs::create_symlink("/dev/zero", dir / "show.orv");
       }},
      {"settings too large", "Orvi43.ini", "File too large", true,
       [](const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         std::ofstream(folder / "Orvi43.ini", std::ios::app) << std::string(1 << 20, ';');
       }},
      // A kept show's mark that cannot be read: reported, and the remembered show opens instead.
      {"empty kept-show mark", "Orvi43.unsaved", "not brought back", true,
       [](const fs::path& folder, [[maybe_unused]] const fs::path& dir) { Put(folder / "Orvi43.unsaved", ""); }},
      {"kept-show mark FIFO", "Orvi43.unsaved", "is a pipe (FIFO), not a file", true,
       [](const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
         ASSERT_EQ(::mkfifo((folder / "Orvi43.unsaved").c_str(), 0600), 0);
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
  StartWith({"unreadable settings", "Orvi43.ini", "File access denied", true,
             []([[maybe_unused]] const fs::path& folder, [[maybe_unused]] const fs::path& dir) {
               fs::permissions(folder / "Orvi43.ini", fs::perms::none);
             }});
}

TEST_F(StartUp, WithNoTableRememberedAnExistingDefaultTableIsLoadedNotOverwritten) {
  Put(Folder() / "Orvi43.ovc", ReversingTable());
  TBaseForm& f = Start();
  EXPECT_EQ(f.State().CoderTab[1], 255);
  EXPECT_EQ(f.State().CoderTab[255], 1);
  EXPECT_EQ(CoderSaveName(f), QString(DefaultCoderFilePath));
  EXPECT_EQ(Named<QLabel>(f, "LabelCoder")->text(), "Orvi43.ovc");
  EXPECT_TRUE(dialogs.Texts(Kind::Error).empty());
  EXPECT_TRUE(ReadAll(Folder() / "Orvi43.ovc") == ReversingTable());
}

TEST_F(StartUp, TheSignalShutDownWritesTheShowToTheAutosaveFileAndTheSettingsWithNoDialog) {
  Devices("S1\tBox\n");
  TBaseForm& f = Start();
  ASSERT_TRUE(WaitFor([&] { return !Frames().empty(); }));
  f.State().ShowMemory()[RaschetAdr(0) + 7] = 99;
  f.State().Konveyr.Files[2] = "C:\\Shows\\three.orv";
  f.ShutDownOnSignal();
  EXPECT_TRUE(dialogs.Calls().empty());
  EXPECT_TRUE(f.Engine().Stopped());
  EXPECT_FALSE(f.Link().PollingOn());
  const std::string autosave = ReadAll(Folder() / "Orvi43.orv");
  ASSERT_EQ(autosave.size(), std::size_t(ShowFileSize));
  EXPECT_EQ(std::memcmp(autosave.data(), f.State().ShowMemory().data(), ShowFileSize), 0);
  EXPECT_NE(ReadAll(Folder() / "Orvi43.ini").find("File03=C:\\Shows\\three.orv\n"), std::string::npos);
}

namespace {

// Dialogs that run `onError` at the first error box, as a signal arriving while it is up would.
class SignalAtTheFirstErrorBox final : public vcl::Dialogs {
 public:
  std::function<void()> onError;
  int errors = 0;
  vcl::Answer AskYesNo(QWidget*, const QString&, vcl::BoxKind) override { return vcl::Answer::No; }
  void Warning(QWidget*, const QString&) override {}
  void Error(QWidget*, const QString&) override {
    if (errors++ == 0 && onError) onError();
  }
  void Information(QWidget*, const QString&) override {}
  std::optional<QString> OpenFile(QWidget*, const vcl::FileRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(QWidget*, const vcl::FileRequest&) override { return std::nullopt; }
};

class KeptShows : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    own_ = dir_ / "own.orv";
    file_ = Show();
    file_[Level()] = 77;
    Put(own_, file_);
    Put(Folder() / "Orvi43.ini", "[LastFile]\nPath=" + own_.string() + "\n");
  }
  // Channel 1 of scene 0, the level the tests edit.
  static std::size_t Level() { return RaschetAdr(0) + 1; }
  fs::path Mark() const { return Folder() / "Orvi43.unsaved"; }
  fs::path Autosave() const { return Folder() / "Orvi43.orv"; }
  bool Kept(const TBaseForm& f) const { return StatusPanel0(f)->text().contains(KeptShowStatus); }
  fs::path own_;
  std::string file_;
};

}  // namespace

TEST_F(KeptShows, AShowASignalKeptComesBackUnderItsOwnNameWithoutAskingUntilItIsSaved) {
  TBaseForm& f = Start();
  f.State().ShowMemory()[Level()] = 33;
  f.ShutDownOnSignal();
  EXPECT_TRUE(fs::exists(Mark()));
  form.reset();

  // Back as it stood, its own name held and its own file untouched; the status says so.
  TBaseForm& g = Start();
  EXPECT_TRUE(dialogs.Calls().empty());
  EXPECT_EQ(g.State().ShowMemory()[Level()], 33);
  EXPECT_EQ(HeldShowName(g).toStdString(), own_.string());
  EXPECT_TRUE(g.State().data.HasFileName);
  EXPECT_TRUE(g.windowTitle().endsWith(QString::fromStdString(own_.string())));
  EXPECT_TRUE(StatusPanel0(g)->text().startsWith(KeptShowStatus))
      << StatusPanel0(g)->text().toStdString();
  // The clock's seconds rewrite the status line; the note stays until the status line is cleared.
  g.TimerShouClockTimer();
  EXPECT_TRUE(Kept(g));
  g.TimerStatusTimer();
  g.TimerShouClockTimer();
  EXPECT_FALSE(Kept(g));
  EXPECT_TRUE(fs::exists(Mark())) << "kept until the show is saved or the console closes normally";
  EXPECT_EQ(ReadAll(own_), file_);
  // The autosave keeps writing the show as it stands, not the show of its own file.
  g.TimerAvtoSaveTimer();
  EXPECT_EQ(ReadAll(Autosave())[Level()], 33);

  // A signal again, nothing more done: still kept, the autosave still holds the edit.
  g.ShutDownOnSignal();
  EXPECT_TRUE(fs::exists(Mark()));
  EXPECT_EQ(ReadAll(Autosave())[Level()], 33);
  form.reset();

  // A plain save writes its own file without asking; after that nothing is kept.
  TBaseForm& h = Start();
  EXPECT_TRUE(Kept(h));
  h.SaveFile();
  EXPECT_TRUE(dialogs.Calls().empty());
  EXPECT_EQ(ReadAll(own_)[Level()], 33);
  h.ShutDownOnSignal();
  EXPECT_FALSE(fs::exists(Mark()));
  form.reset();
  TBaseForm& i = Start();
  EXPECT_FALSE(Kept(i));
  EXPECT_EQ(i.State().ShowMemory()[Level()], 33);
}

TEST_F(KeptShows, OnlyASignalWithChangesNotInTheOwnFileKeepsTheShow) {
  const auto edit = [this] { form->State().ShowMemory()[Level()] = 33; };
  const auto closeDecliningTheSave = [this] {
    dialogs.AnswerFile(std::nullopt);
    EXPECT_TRUE(form->close());
  };
  struct Row {
    const char* what;
    std::function<void()> session;
    bool kept;
    int level;  // of the next start
  };
  const Row cases[] = {
      {"a signal, nothing changed", [this] { form->ShutDownOnSignal(); }, false, 77},
      {"a signal after playing moved the scene",
       [this] {
         form->State().Cell(HdrCurScenePos) = 1;
         form->ShutDownOnSignal();
       },
       false, 77},
      {"a signal after an edit and a save",
       [&, this] {
         edit();
         form->SaveFile();
         form->ShutDownOnSignal();
       },
       false, 33},
      {"a normal close after an edit, the save declined",
       [&] {
         edit();
         closeDecliningTheSave();
       },
       false, 77},
      {"a kept show closed normally, the save declined",
       [&, this] {
         edit();
         form->ShutDownOnSignal();
         form.reset();
         EXPECT_TRUE(Kept(Start()));
         closeDecliningTheSave();
       },
       false, 77},
      {"a signal after an edit", [&, this] {
         edit();
         form->ShutDownOnSignal();
       },
       true, 33},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    Put(own_, file_);
    fs::remove(Autosave());
    fs::remove(Mark());
    Start();
    c.session();
    form.reset();
    TBaseForm& next = Start();
    EXPECT_EQ(Kept(next), c.kept);
    EXPECT_EQ(next.State().ShowMemory()[Level()], c.level);
    EXPECT_EQ(HeldShowName(next).toStdString(), own_.string());
    form.reset();
  }
}

TEST_F(KeptShows, AKeptShowWithoutAFileNameComesBackWithoutOneAndSaveAsks) {
  Put(Folder() / "Orvi43.ini", "");
  TBaseForm& f = Start();
  f.State().ShowMemory()[Level()] = 33;
  f.ShutDownOnSignal();
  form.reset();
  TBaseForm& g = Start();
  EXPECT_TRUE(Kept(g));
  EXPECT_EQ(g.State().ShowMemory()[Level()], 33);
  EXPECT_FALSE(g.State().data.HasFileName);
  EXPECT_EQ(HeldShowName(g), "Unit_001");
  g.SaveFile();
  EXPECT_EQ(dialogs.Texts(Kind::SaveFile).size(), 1u);
}

TEST_F(KeptShows, ASignalBeforeTheStartUpHasTheShowLeavesTheAutosaveTheMarkAndTheSettingsAlone) {
  // A show kept by an earlier session waits in the autosave file.
  std::string autosave(ShowFileSize, '\0');
  for (std::size_t i = 0; i < autosave.size(); ++i) autosave[i] = static_cast<char>(i * 13 + 5);
  struct Row {
    const char* what;
    bool marked;  // the autosave holds a kept show
    std::function<void()> spoil;
  };
  const Row cases[] = {
      {"the remembered show is short", false, [this] { Put(own_, Show(1000)); }},
      {"the settings file cannot be read", true,
       [this] {
         fs::remove(Folder() / "Orvi43.ini");
         fs::create_directories(Folder() / "Orvi43.ini" / "inside");
       }},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    Put(Autosave(), autosave);
    if (c.marked) WriteKeptShowMark({own_.string(), true});
    c.spoil();
    const std::string mark = ReadAll(Mark());
    const auto settings = [this] {
      const fs::path ini = Folder() / "Orvi43.ini";
      return fs::is_regular_file(ini) ? ReadAll(ini) : std::string("(no file)");
    };
    const std::string ini = settings();
    SignalAtTheFirstErrorBox boxes;
    vcl::ScopedDialogs scoped(boxes);
    boxes.onError = [&, this] {
      form->ShutDownOnSignal();
      EXPECT_TRUE(ReadAll(Autosave()) == autosave) << "byte for byte";
      EXPECT_EQ(ReadAll(Mark()), mark);
      EXPECT_EQ(fs::exists(Mark()), c.marked);
      EXPECT_EQ(settings(), ini);
    };
    Start();
    EXPECT_EQ(boxes.errors, 1);
    // Here the start-up goes on (a real signal ends the program): the kept show is still found.
    EXPECT_EQ(Kept(*form), c.marked);
    if (c.marked) {
      EXPECT_EQ(std::memcmp(form->State().ShowMemory().data() + StaticPicturesOfs, autosave.data() + StaticPicturesOfs,
                            ShowFileSize - StaticPicturesOfs), 0);
    }
    form.reset();
  }
}

// The session that brought a kept show back may end by a crash or a power cut (the window gone
// without any shut-down step): the edit comes back at every start until it is saved or the
// console closes normally, and the autosave's later writes keep what was done since.
TEST_F(KeptShows, AKeptShowOutlivesACrashOfTheSessionThatBroughtItBack) {
  Start().State().ShowMemory()[Level()] = 33;
  form->ShutDownOnSignal();
  form.reset();
  for (int crash = 0; crash < 2; ++crash) {
    SCOPED_TRACE(crash);
    TBaseForm& f = Start();
    EXPECT_TRUE(Kept(f));
    EXPECT_EQ(f.State().ShowMemory()[Level()], 33);
    EXPECT_TRUE(fs::exists(Mark()));
    form.reset();  // killed
  }
  // An edit after the recovery reaches the autosave by its timer, then a crash: that edit is back.
  TBaseForm& f = Start();
  f.State().ShowMemory()[Level() + 1] = 44;
  f.TimerAvtoSaveTimer();
  form.reset();
  TBaseForm& g = Start();
  EXPECT_TRUE(Kept(g));
  EXPECT_EQ(g.State().ShowMemory()[Level()], 33);
  EXPECT_EQ(g.State().ShowMemory()[Level() + 1], 44);
  EXPECT_EQ(HeldShowName(g).toStdString(), own_.string());
  EXPECT_EQ(ReadAll(own_), file_);
}

// What ends the kept show in the session that brought it back, and what does not: after each
// session the console is killed and started again.
TEST_F(KeptShows, OnlyASaveOrANormalCloseEndsTheKeptShow) {
  const fs::path other = dir_ / "other.orv";
  std::string otherFile = Show();
  otherFile[Level()] = 55;
  struct Row {
    const char* what;
    std::function<void(TBaseForm&)> session;
    bool kept;  // the next start brings the edit back
    int level;  // of the show the next start opens
  };
  const Row cases[] = {
      {"nothing done", [](TBaseForm&) {}, true, 33},
      {"an open of a missing show",
       [&](TBaseForm& f) {
         dialogs.AnswerFile(QString::fromStdString((dir_ / "none.orv").string()));
         f.OpenItemClick();
       },
       true, 33},
      {"an open of a short show",
       [&](TBaseForm& f) {
         Put(dir_ / "short.orv", Show(1000));
         dialogs.AnswerFile(QString::fromStdString((dir_ / "short.orv").string()));
         EXPECT_THROW(f.OpenItemClick(), sysutils::EInOutError);
       },
       true, 33},
      {"a plain save", [](TBaseForm& f) { f.SaveFile(); }, false, 33},
      {"a save as", [&](TBaseForm& f) {
         dialogs.AnswerFile(QString::fromStdString((dir_ / "saved.orv").string()));
         f.SaveAsItemClick();
       },
       false, 77},  // the settings keep the own file's name: the saved copy is elsewhere
      {"an open of another show",
       [&](TBaseForm& f) {
         dialogs.AnswerFile(QString::fromStdString(other.string()));
         f.OpenItemClick();
       },
       false, 77},
      {"a normal close, the save declined",
       [&](TBaseForm& f) {
         dialogs.AnswerFile(std::nullopt);
         EXPECT_TRUE(f.close());
       },
       false, 77},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    Put(own_, file_);
    Put(other, otherFile);
    Put(Folder() / "Orvi43.ini", "[LastFile]\nPath=" + own_.string() + "\n");
    fs::remove(Autosave());
    fs::remove(Mark());
    Start().State().ShowMemory()[Level()] = 33;
    form->ShutDownOnSignal();
    form.reset();
    TBaseForm& f = Start();
    ASSERT_TRUE(Kept(f));
    dialogs.Clear();
    c.session(f);
    form.reset();  // killed, or ended by the close above
    TBaseForm& next = Start();
    EXPECT_EQ(Kept(next), c.kept);
    EXPECT_EQ(fs::exists(Mark()), c.kept);
    EXPECT_EQ(next.State().ShowMemory()[Level()], c.level);
    form.reset();
  }
}

// The signal writes the colour file as the close does: hint pictures, name colours and strip
// colours chosen since the start are there at the next one.
TEST_F(StartUp, TheSignalShutDownWritesTheColourFile) {
  TBaseForm& f = Start();
  Named<QScrollBar>(f, "ScrollBar35")->setValue(3);
  Named<QScrollBar>(f, "ScrollBar36")->setValue(17);  // the hint picture of channel 3
  f.State().NameColorG[5] = 140;
  f.State().SplitColorB[7] = 9;
  f.ShutDownOnSignal();
  const std::string file = ReadAll(Folder() / "Orvi43.col");
  ASSERT_EQ(file.size(), ColorFileBytes);
  EXPECT_EQ(file[3584 + 3], 17);
  form.reset();
  TBaseForm& g = Start();
  EXPECT_EQ(g.State().HintImage[3], 17);
  EXPECT_EQ(g.State().NameColorG[5], 140);
  EXPECT_EQ(g.State().SplitColorB[7], 9);
}

// The start-up's texts stay through the clock's seconds until the status line's 5 s are over, as
// a kept show's does; a text after the start-up gives way to the next clock second.
TEST_F(StartUp, TheStartUpTextsStayForTheStatusLinesFiveSeconds) {
  struct Row {
    const char* what;
    std::string settings;
    std::vector<const char*> texts;
  };
  const Row cases[] = {
      {"fresh drive C", "", {ColorFileMissingStatus, NoCoderFileStatus}},
      {"a remembered show that is gone", "[LastFile]\nPath=" + (dir_ / "gone.orv").string() + "\n",
       {ShowNotFoundStatus, ColorFileMissingStatus, NoCoderFileStatus}},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    Put(Folder() / "Orvi43.ini", c.settings);
    TBaseForm& f = Start();
    EXPECT_TRUE(TimerStatus(f).Enabled());
    const auto shows = [&](const char* text) { return StatusPanel0(f)->text().contains(text); };
    for (int second = 0; second < 2; ++second) {
      f.TimerShouClockTimer();
      for (const char* text : c.texts) EXPECT_TRUE(shows(text)) << second << ": " << text;
    }
    f.TimerStatusTimer();
    f.TimerShouClockTimer();
    for (const char* text : c.texts) EXPECT_FALSE(shows(text)) << text;
    f.OutStatus("  данные сохранены ");
    f.TimerShouClockTimer();
    EXPECT_FALSE(shows("данные сохранены"));
    form.reset();
  }
}

// The caption tells whether frames go out from the poll that opens the interface, and again
// from the poll that loses it, without waiting for a clock second or a refresh.
TEST_F(StartUp, TheCaptionFollowsTheInterfaceFromThePollThatOpensOrLosesIt) {
  Devices("S1\tBox\n");
  TBaseForm& f = Start();
  TimerShouClock(f).SetEnabled(false);
  const auto captionSays = [&](const char* prefix) { return f.windowTitle().startsWith(prefix); };
  ASSERT_TRUE(WaitFor([&] { return f.Link().Opened(); }));
  EXPECT_TRUE(WaitFor([&] { return captionSays("Orvelina v5.4.1 "); })) << f.windowTitle().toStdString();
  EXPECT_TRUE(f.windowTitle().endsWith("Unit_001")) << f.windowTitle().toStdString();
  Unplug();
  ASSERT_TRUE(WaitFor([&] { return !f.Link().Opened(); }));
  EXPECT_TRUE(WaitFor([&] { return captionSays(" DEMO MODE: "); })) << f.windowTitle().toStdString();
}

namespace {

// The console started with a show file named on its command line.
class NamedShow : public KeptShows {
 protected:
  TBaseForm& StartNamed(const std::string& name) {
    form = std::make_unique<TBaseForm>();
    form->FormCreate(name);
    return *form;
  }
  int Zoom() const { return Named<QScrollBar>(*form, "ScrollBarGrafikZoom")->value(); }
};

}  // namespace

// The named show opens as Open opens a show, in place of the remembered one; one that is missing
// or cannot be read says so as Open does, and the remembered show opens; a kept show still comes
// back first, so its edit is not lost.
TEST_F(NamedShow, OpensAsOpenWouldInPlaceOfTheRememberedShow) {
  const fs::path named = dir_ / "named.orv";
  std::string namedFile = Show();
  namedFile[Level()] = 44;
  namedFile[HdrLastScenePos] = static_cast<char>(200);  // Open's graph zoom: position 1
  struct Row {
    const char* what;
    std::function<void()> prepare;
    int level;
    fs::path held;
    const char* status;  // in the status line, or nothing
    const char* error;   // in the one error box, or none
  };
  const Row rows[] = {
      {"a show file", [] {}, 44, named, nullptr, nullptr},
      {"a missing file", [&] { fs::remove(named); }, 77, own_, ShowNotFoundStatus, nullptr},
      {"a short file", [&] { Put(named, Show(1000)); }, 77, own_, nullptr, "Read beyond end of file"},
      {"a folder",
       [&] {
         fs::remove(named);
         fs::create_directories(named);
       },
       77, own_, nullptr, "is a folder, not a file"},
      {"a show kept by a signal",
       [&, this] {
         Start().State().ShowMemory()[Level()] = 33;
         form->ShutDownOnSignal();
         form.reset();
       },
       33, own_, KeptShowStatus, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(named);
    Put(named, namedFile);
    fs::remove(Mark());
    r.prepare();
    dialogs.Clear();
    TBaseForm& f = StartNamed(named.string());
    EXPECT_EQ(f.State().ShowMemory()[Level()], r.level);
    EXPECT_EQ(HeldShowName(f).toStdString(), r.held.string());
    EXPECT_TRUE(f.windowTitle().endsWith(QString::fromStdString(r.held.string())));
    if (r.level == 44) {
      EXPECT_EQ(Zoom(), 1);
    }
    if (r.status) {
      EXPECT_TRUE(StatusPanel0(f)->text().contains(r.status)) << StatusPanel0(f)->text().toStdString();
    }
    const auto errors = dialogs.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), r.error ? 1u : 0u);
    if (r.error) {
      EXPECT_TRUE(errors[0].contains(r.error)) << errors[0].toStdString();
      EXPECT_TRUE(errors[0].contains("named.orv")) << errors[0].toStdString();
    }
    // The shut-down remembers the show that is open.
    dialogs.AnswerFile(std::nullopt);
    EXPECT_TRUE(f.close());
    EXPECT_NE(ReadAll(Folder() / "Orvi43.ini").find("Path=" + r.held.string() + "\n"), std::string::npos);
    form.reset();
    Put(Folder() / "Orvi43.ini", "[LastFile]\nPath=" + own_.string() + "\n");
  }
}

TEST(ShowFileArgument, TheFirstArgumentAsAHostPathADriveCNameOrAFileUri) {
  const std::string cwd = fs::current_path().string();
  const struct {
    QStringList arguments;
    std::string file;
  } rows[] = {
      {{}, ""},
      {{""}, ""},
      {{"/shows/a.orv"}, "/shows/a.orv"},
      {{"shows/a b.orv"}, cwd + "/shows/a b.orv"},
      {{"/shows/a.orv", "/shows/b.orv"}, "/shows/a.orv"},
      {{"file:///shows/%D1%88%D0%BE%D1%83%201.orv"}, "/shows/шоу 1.orv"},
      {{"FILE://localhost/shows/a.orv"}, "/shows/a.orv"},
      {{"C:\\Shows\\a.orv"}, "C:\\Shows\\a.orv"},
      {{"-x"}, cwd + "/-x"},
  };
  for (const auto& r : rows) EXPECT_EQ(ShowFileFromArguments(r.arguments), r.file) << r.arguments.join(' ').toStdString();
}
